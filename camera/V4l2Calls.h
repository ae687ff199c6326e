#pragma once
// The kernel calls of the camera code, gathered in one table so tests can run a simulated device.

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vestrel {

/// Every Video4Linux call CCameraDS makes; the defaults go through libv4l2, which converts any camera format to BGR24.
struct V4l2Calls
{
	std::function<int(const char* path, int flags)> open;
	std::function<int(int fd)> close;
	std::function<int(int fd, unsigned long request, void* arg)> ioctl;
	std::function<void*(void* start, std::size_t length, int prot, int flags, int fd, int64_t offset)> mmap;
	std::function<int(void* start, std::size_t length)> munmap;
	std::function<ssize_t(int fd, void* buffer, std::size_t size)> read;
	std::function<int(pollfd* fds, nfds_t count, int timeoutMs)> poll;
	/// Names of the entries of /dev (no folder part).
	std::function<std::vector<std::string>()> listDevices;
};

/// The libv4l2 calls and the real /dev listing.
V4l2Calls DefaultV4l2Calls();
/// The calls in use.
const V4l2Calls& CurrentV4l2Calls();
/// Replaces the calls in use; only while no camera is being listed or used on any thread.
void SetV4l2Calls(V4l2Calls calls);

/// An ioctl through the current calls, repeated while it is interrupted by a signal.
int XIoctl(int fd, unsigned long request, void* arg);

} // namespace vestrel
