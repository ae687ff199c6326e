/*
 * Simulates Video4Linux devices in memory by replacing the table of system calls the camera code
 * goes through. Each open yields a descriptor with its own buffers, while format, streaming state
 * and counters belong to the device and outlast a close. Frames are drawn when they are dequeued
 * or read, from the device's scene. The handlers take one mutex, so tests can alter a device while
 * a camera uses it.
 */
#include "SimulatedV4l2.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace sim {

namespace {

// Buffer offsets are multiples of this, so an offset handed to mmap identifies its buffer.
constexpr int64_t kPage = 4096;

uint32_t ImageSize(const Device& d)
{
	if (d.sizeimage)
		return d.sizeimage;
	if (d.pixelformat == V4L2_PIX_FMT_BGR24)
		return BgrStride(d) * d.height;
	// Two bytes per pixel, as in YUYV: 1280 × 360 gives 921600.
	return d.width * d.height * 2;
}

void FillFormat(const Device& d, v4l2_pix_format& pix)
{
	pix.width = d.width;
	pix.height = d.height;
	pix.pixelformat = d.pixelformat;
	pix.bytesperline = d.pixelformat == V4L2_PIX_FMT_BGR24 ? BgrStride(d) : d.width * 2;
	pix.sizeimage = ImageSize(d);
	pix.field = V4L2_FIELD_NONE;
}

// Reports an error the way system calls do, through errno and -1.
int Fail(int error)
{
	errno = error;
	return -1;
}

} // namespace

// The handlers capture `this` and are installed for the whole process, so the newest simulation
// answers the calls and must outlive their use.
Simulation::Simulation()
{
	vestrel::V4l2Calls calls;
	calls.open = [this](const char* path, int) { return DoOpen(path); };
	calls.close = [this](int fd) {
		std::lock_guard lock(m_mutex);
		// erase returns 0 for an unknown descriptor. For a known one its buffers go too, so
		// pointers from mmap end here.
		return m_open.erase(fd) ? 0 : Fail(EBADF);
	};
	calls.ioctl = [this](int fd, unsigned long request, void* arg) { return DoIoctl(fd, request, arg); };
	calls.mmap = [this](void*, std::size_t length, int, int, int fd, int64_t offset) {
		return DoMmap(length, fd, offset);
	};
	// Nothing to release: mapped memory is the descriptor's own buffer.
	calls.munmap = [](void*, std::size_t) { return 0; };
	calls.read = [this](int fd, void* buffer, std::size_t size) { return DoRead(fd, buffer, size); };
	calls.poll = [this](pollfd* fds, nfds_t, int timeoutMs) { return DoPoll(fds, timeoutMs); };
	calls.listDevices = [this] {
		std::lock_guard lock(m_mutex);
		std::vector<std::string> names = m_other;
		for (const auto& d : m_devices)
			names.push_back(d->node);
		std::reverse(names.begin(), names.end()); // the code must not rely on the listing's order
		return names;
	};
	vestrel::SetV4l2Calls(std::move(calls));
}

Simulation::~Simulation()
{
	// Restores the default calls, not those of a simulation that was installed before this one.
	vestrel::SetV4l2Calls(vestrel::DefaultV4l2Calls());
}

Device& Simulation::Add(const std::string& node, const std::string& card)
{
	std::lock_guard lock(m_mutex);
	// Held by pointer, so the returned reference stays valid when further devices are added.
	auto device = std::make_unique<Device>();
	device->node = node;
	device->card = card;
	m_devices.push_back(std::move(device));
	return *m_devices.back();
}

int Simulation::OpenDescriptors()
{
	std::lock_guard lock(m_mutex);
	return int(m_open.size());
}

int Simulation::DoOpen(const char* path)
{
	std::lock_guard lock(m_mutex);
	for (const auto& d : m_devices) {
		if ("/dev/" + d->node != path)
			continue;
		if (!d->openable)
			return Fail(EACCES);
		d->opens++;
		// Numbers only go up, so a closed descriptor is never handed out again and its late use
		// fails with EBADF.
		m_open[m_nextFd] = Open{d.get(), {}, {}};
		return m_nextFd++;
	}
	return Fail(ENOENT);
}

void Simulation::Fill(const Device& d, unsigned char* out, std::size_t size) const
{
	const std::size_t row = std::size_t{d.width} * 3;
	// A scene is used only if it has exactly width × height × 3 bytes; otherwise the rows become
	// mid-grey. Padding bytes are not written.
	const bool fits = d.scene.size() == row * d.height;
	for (uint32_t y = 0; y < d.height; ++y) {
		const std::size_t at = std::size_t{y} * BgrStride(d);
		// Stops at the first row that would run past the buffer.
		if (at + row > size)
			break;
		if (fits)
			std::memcpy(out + at, d.scene.data() + y * row, row);
		else
			std::memset(out + at, 128, row);
	}
}

int Simulation::DoIoctl(int fd, unsigned long request, void* arg)
{
	std::lock_guard lock(m_mutex);
	const auto it = m_open.find(fd);
	if (it == m_open.end())
		return Fail(EBADF);
	Open& open = it->second;
	Device& d = *open.device;
	switch (request) {
	case VIDIOC_QUERYCAP: {
		if (!d.queryable)
			return Fail(ENOTTY);
		auto& cap = *static_cast<v4l2_capability*>(arg);
		cap = {};
		// Shorter names stay zero-terminated thanks to the clearing above; one of 32 bytes fills
		// the field without a NUL.
		std::memcpy(cap.card, d.card.data(), std::min(d.card.size(), sizeof cap.card));
		cap.capabilities = d.caps | V4L2_CAP_DEVICE_CAPS;
		cap.device_caps = d.caps;
		return 0;
	}
	case VIDIOC_G_FMT: {
		auto& f = *static_cast<v4l2_format*>(arg);
		FillFormat(d, f.fmt.pix);
		return 0;
	}
	case VIDIOC_S_FMT: {
		auto& f = *static_cast<v4l2_format*>(arg);
		// Recorded before the check, so refused requests are visible to tests too.
		d.setFormats.push_back(f.fmt.pix);
		if (f.fmt.pix.pixelformat != V4L2_PIX_FMT_BGR24 || !d.acceptsBgr)
			return Fail(EINVAL);
		d.width = f.fmt.pix.width;
		d.height = f.fmt.pix.height;
		d.pixelformat = V4L2_PIX_FMT_BGR24;
		// Drops a preset size, so that the new one follows from the format just set.
		d.sizeimage = 0;
		FillFormat(d, f.fmt.pix);
		return 0;
	}
	case VIDIOC_ENUM_FMT: {
		auto& e = *static_cast<v4l2_fmtdesc*>(arg);
		// Index 0 is the one format on offer; EINVAL ends the enumeration.
		if (e.index != 0)
			return Fail(EINVAL);
		e.pixelformat = V4L2_PIX_FMT_YUYV;
		return 0;
	}
	case VIDIOC_ENUM_FRAMESIZES: {
		auto& e = *static_cast<v4l2_frmsizeenum*>(arg);
		const auto& sizes = e.pixel_format == V4L2_PIX_FMT_BGR24 ? d.bgrSizes : d.nativeSizes;
		if (e.index >= sizes.size())
			return Fail(EINVAL);
		e.type = V4L2_FRMSIZE_TYPE_DISCRETE;
		e.discrete.width = sizes[e.index].first;
		e.discrete.height = sizes[e.index].second;
		return 0;
	}
	case VIDIOC_REQBUFS: {
		auto& r = *static_cast<v4l2_requestbuffers*>(arg);
		if (!(d.caps & V4L2_CAP_STREAMING))
			return Fail(EINVAL);
		// Grants the full count and replaces earlier buffers, each sized for the current format.
		open.buffers.assign(r.count, std::vector<unsigned char>(ImageSize(d)));
		open.queued.assign(r.count, false);
		return 0;
	}
	case VIDIOC_QUERYBUF: {
		auto& b = *static_cast<v4l2_buffer*>(arg);
		if (b.index >= open.buffers.size())
			return Fail(EINVAL);
		b.length = uint32_t(open.buffers[b.index].size());
		// Only a token, not a real position: buffer 2 gets 8192 even though buffers may be larger
		// than a page.
		b.m.offset = uint32_t(b.index * kPage);
		return 0;
	}
	case VIDIOC_QBUF: {
		auto& b = *static_cast<v4l2_buffer*>(arg);
		if (b.index >= open.buffers.size())
			return Fail(EINVAL);
		open.queued[b.index] = true;
		return 0;
	}
	case VIDIOC_DQBUF: {
		auto& b = *static_cast<v4l2_buffer*>(arg);
		// Takes the queued buffer with the lowest index, not the one queued first.
		const auto queued = std::find(open.queued.begin(), open.queued.end(), true);
		if (!d.streaming || !d.delivers || queued == open.queued.end())
			return Fail(EAGAIN);
		const auto index = std::size_t(queued - open.queued.begin());
		open.queued[index] = false;
		auto& buffer = open.buffers[index];
		Fill(d, buffer.data(), buffer.size());
		b.index = uint32_t(index);
		// Only the reported length shrinks by shortBy, never below 0; the buffer itself is filled
		// in full.
		b.bytesused = uint32_t(std::max<int64_t>(0, int64_t(buffer.size()) - d.shortBy));
		d.frames++;
		return 0;
	}
	case VIDIOC_STREAMON:
		d.streamOns++;
		d.streaming = true;
		return 0;
	case VIDIOC_STREAMOFF:
		d.streaming = false;
		return 0;
	default:
		return Fail(ENOTTY);
	}
}

void* Simulation::DoMmap(std::size_t length, int fd, int64_t offset)
{
	std::lock_guard lock(m_mutex);
	const auto it = m_open.find(fd);
	if (it == m_open.end() || offset % kPage)
		return MAP_FAILED;
	// Reverses the offset from VIDIOC_QUERYBUF; the length must match the buffer exactly.
	const auto index = std::size_t(offset / kPage);
	if (index >= it->second.buffers.size() || it->second.buffers[index].size() != length)
		return MAP_FAILED;
	return it->second.buffers[index].data();
}

ssize_t Simulation::DoRead(int fd, void* buffer, std::size_t size)
{
	std::lock_guard lock(m_mutex);
	const auto it = m_open.find(fd);
	if (it == m_open.end())
		return Fail(EBADF);
	Device& d = *it->second.device;
	if (!(d.caps & V4L2_CAP_READWRITE) || !d.delivers)
		return Fail(EAGAIN);
	std::vector<unsigned char> frame(ImageSize(d));
	Fill(d, frame.data(), frame.size());
	// Hands over at most `size` bytes, after shortBy has been taken off the frame.
	const std::size_t n = std::min<std::size_t>(size, std::max<int64_t>(0, int64_t(frame.size()) - d.shortBy));
	std::memcpy(buffer, frame.data(), n);
	d.reads++;
	d.frames++;
	return ssize_t(n);
}

int Simulation::DoPoll(pollfd* fds, int timeoutMs)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	for (;;) {
		{
			// Locked for one look at a time and released before the sleep, so a test can switch
			// `delivers` while a poll waits.
			std::lock_guard lock(m_mutex);
			const auto it = m_open.find(fds->fd);
			if (it == m_open.end())
				return Fail(EBADF);
			if (it->second.device->delivers) {
				fds->revents = POLLIN;
				return 1;
			}
		}
		// Checked after the device, so even a timeout of 0 looks once.
		if (std::chrono::steady_clock::now() >= deadline) {
			fds->revents = 0;
			return 0;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
}

} // namespace sim
