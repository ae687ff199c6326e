/*
 * Keeps one process-wide table of device calls, filled with the libv4l2 defaults on first use.
 * Callers read it through CurrentV4l2Calls or XIoctl, and SetV4l2Calls replaces it as a whole.
 */
#include "V4l2Calls.h"

#include <libv4l2.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace vestrel {

namespace {

std::vector<std::string> ListDev()
{
	std::vector<std::string> names;
	std::error_code ec;
	// An error ends the loop without throwing, so an unreadable /dev gives an empty list.
	for (std::filesystem::directory_iterator it("/dev", ec), end; !ec && it != end; it.increment(ec))
		names.push_back(it->path().filename().string());
	return names;
}

V4l2Calls& Table()
{
	// Initialised once, even with several threads, but a later replacement takes no lock.
	static V4l2Calls calls = DefaultV4l2Calls();
	return calls;
}

} // namespace

V4l2Calls DefaultV4l2Calls()
{
	V4l2Calls c;
	// v4l2_open and v4l2_ioctl are variadic; the lambdas give them the table's fixed signatures.
	c.open = [](const char* path, int flags) { return v4l2_open(path, flags); };
	c.close = [](int fd) { return v4l2_close(fd); };
	c.ioctl = [](int fd, unsigned long request, void* arg) { return v4l2_ioctl(fd, request, arg); };
	c.mmap = [](void* start, std::size_t length, int prot, int flags, int fd, int64_t offset) {
		return v4l2_mmap(start, length, prot, flags, fd, offset);
	};
	c.munmap = [](void* start, std::size_t length) { return v4l2_munmap(start, length); };
	c.read = [](int fd, void* buffer, std::size_t size) { return v4l2_read(fd, buffer, size); };
	c.poll = [](pollfd* fds, nfds_t count, int timeoutMs) { return ::poll(fds, count, timeoutMs); };
	c.listDevices = ListDev;
	return c;
}

const V4l2Calls& CurrentV4l2Calls()
{
	return Table();
}

void SetV4l2Calls(V4l2Calls calls)
{
	Table() = std::move(calls);
}

int XIoctl(int fd, unsigned long request, void* arg)
{
	int r;
	do
		r = Table().ioctl(fd, request, arg);
	while (r < 0 && errno == EINTR);
	return r;
}

} // namespace vestrel
