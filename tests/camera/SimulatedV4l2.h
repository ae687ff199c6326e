#pragma once
// A simulated set of Video4Linux devices behind the camera code's kernel-call table.

#include "camera/V4l2Calls.h"

#include <linux/videodev2.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

/// One /dev/videoN node as the tests describe it; the fields after `scene` are what the code did to it.
struct Device
{
	std::string node;      ///< entry name in /dev, e.g. "video0"
	std::string card;      ///< the driver's card name
	bool openable = true;  ///< open() succeeds
	bool queryable = true; ///< VIDIOC_QUERYCAP succeeds
	uint32_t caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_READWRITE;
	uint32_t width = 640;
	uint32_t height = 480;
	uint32_t pixelformat = V4L2_PIX_FMT_YUYV;
	uint32_t sizeimage = 0;                                 ///< 0: computed from the format
	uint32_t padding = 0;                                   ///< bytes added to every BGR24 row
	bool acceptsBgr = true;                                 ///< S_FMT to BGR24 succeeds
	std::vector<std::pair<uint32_t, uint32_t>> bgrSizes;    ///< VIDIOC_ENUM_FRAMESIZES for BGR24
	std::vector<std::pair<uint32_t, uint32_t>> nativeSizes; ///< discrete sizes of the native format
	int shortBy = 0;                                        ///< frames report this many bytes less than a full frame
	std::atomic<bool> delivers{true};                       ///< frames are ready
	std::vector<unsigned char> scene; ///< BGR24, top row first, at width × height (else a grey frame)

	std::vector<v4l2_pix_format> setFormats; ///< every VIDIOC_S_FMT
	int opens = 0;
	int streamOns = 0;
	int reads = 0;
	int frames = 0;
	bool streaming = false;
};

/// Installs itself as the camera code's kernel calls for its lifetime.
class Simulation
{
public:
	Simulation();
	~Simulation();
	Simulation(const Simulation&) = delete;
	Simulation& operator=(const Simulation&) = delete;

	/// Adds a capture device at /dev/<node>.
	Device& Add(const std::string& node, const std::string& card);
	/// Extra /dev entries that are not video nodes.
	void AddOtherEntries(std::vector<std::string> names) { m_other = std::move(names); }
	/// Open descriptors left; 0 after every camera was closed.
	int OpenDescriptors();
	/// Locks the simulation while a test reads a device's record.
	std::unique_lock<std::mutex> Lock() { return std::unique_lock(m_mutex); }

private:
	struct Open
	{
		Device* device;
		std::vector<std::vector<unsigned char>> buffers;
		std::vector<bool> queued;
	};

	int DoOpen(const char* path);
	int DoIoctl(int fd, unsigned long request, void* arg);
	void* DoMmap(std::size_t length, int fd, int64_t offset);
	ssize_t DoRead(int fd, void* buffer, std::size_t size);
	int DoPoll(pollfd* fds, int timeoutMs);
	void Fill(const Device& d, unsigned char* out, std::size_t size) const;

	std::mutex m_mutex;
	std::vector<std::unique_ptr<Device>> m_devices;
	std::vector<std::string> m_other;
	std::map<int, Open> m_open;
	int m_nextFd = 100;
};

/// Bytes of one BGR24 row of the device, padding included.
inline uint32_t BgrStride(const Device& d)
{
	return d.width * 3 + d.padding;
}

} // namespace sim
