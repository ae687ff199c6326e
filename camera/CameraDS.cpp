// Opening, reading and closing one Video4Linux capture device.

#include "CameraDS.h"
#include "V4l2Calls.h"

#include "kit/Picture.h"

#include <linux/videodev2.h>

#include <fcntl.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>

namespace vestrel {

namespace {

/// A frame of this many bytes is already 640 × 480 at 3 bytes per pixel; its format is kept.
constexpr uint32_t kKeptImageSize = 921600;
constexpr uint32_t kForcedWidth = 640;
constexpr uint32_t kForcedHeight = 480;
/// Buffers asked of a streaming driver, and the most this code maps whatever the driver grants.
constexpr uint32_t kRequestedBuffers = 4;
constexpr uint32_t kMaxBuffers = 32;
/// Enumerations stop here even when a driver keeps answering.
constexpr uint32_t kMaxEnumerated = 256;

using FrameSizes = std::vector<std::pair<int, int>>;

void AddSize(FrameSizes& sizes, uint32_t width, uint32_t height)
{
	// Sizes are handed on as int pairs, so zero and anything above INT32_MAX is left out. Repeats
	// are dropped too and the driver's order is kept; the chooser answers with a position in this
	// list.
	if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
		return;
	const std::pair<int, int> size{int(width), int(height)};
	if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
		sizes.push_back(size);
}

/// The frame sizes of one pixel format; a stepwise or continuous range contributes its two ends.
void AddFrameSizes(int fd, uint32_t pixelFormat, bool discreteOnly, FrameSizes& sizes)
{
	for (uint32_t i = 0; i < kMaxEnumerated; ++i) {
		v4l2_frmsizeenum e{};
		e.index = i;
		e.pixel_format = pixelFormat;
		if (XIoctl(fd, VIDIOC_ENUM_FRAMESIZES, &e) != 0)
			return;
		if (e.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
			AddSize(sizes, e.discrete.width, e.discrete.height);
			continue;
		}
		// A range is described by a single answer, so the function ends after it: 160 x 120 up to
		// 1920 x 1080 adds those two sizes. With discreteOnly it adds nothing.
		if (!discreteOnly) {
			AddSize(sizes, e.stepwise.min_width, e.stepwise.min_height);
			AddSize(sizes, e.stepwise.max_width, e.stepwise.max_height);
		}
		return;
	}
}

/// The sizes offered for BGR24 (libv4l2 lists those it converts to), else the discrete sizes of the native formats.
FrameSizes DeviceFrameSizes(int fd)
{
	FrameSizes sizes;
	AddFrameSizes(fd, V4L2_PIX_FMT_BGR24, false, sizes);
	if (!sizes.empty())
		return sizes;
	for (uint32_t i = 0; i < kMaxEnumerated; ++i) {
		v4l2_fmtdesc d{};
		d.index = i;
		d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
		if (XIoctl(fd, VIDIOC_ENUM_FMT, &d) != 0)
			break;
		AddFrameSizes(fd, d.pixelformat, true, sizes);
	}
	return sizes;
}

} // namespace

CCameraDS::~CCameraDS()
{
	Close();
}

bool CCameraDS::Fail(CameraOpenFailure failure)
{
	m_openFailure = failure;
	return false;
}

bool CCameraDS::FailWithErrno(CameraOpenFailure otherwise)
{
	// Must run before another call can change errno. A value of 0 or one not listed gives the
	// caller's own reason.
	switch (errno) {
	case EACCES:
	case EPERM:
		return Fail(CameraOpenFailure::PermissionDenied);
	case EBUSY:
		return Fail(CameraOpenFailure::Busy);
	case ENOENT:
	case ENODEV:
	case ENXIO:
		return Fail(CameraOpenFailure::NoSuchDevice);
	default:
		return Fail(otherwise);
	}
}

bool CCameraDS::Open(int index, bool showPropertyPages, const FrameSizeChooser& chooser)
{
	Close();
	m_openFailure = CameraOpenFailure::None;
	std::string device;
	// BindDevice can succeed without naming a node when the device cannot be queried, so an empty
	// name counts as missing too.
	if (index < 0 || !BindDevice(index, device) || device.empty())
		return Fail(CameraOpenFailure::NoSuchDevice);
	const V4l2Calls& calls = CurrentV4l2Calls();
	// Non-blocking, so read and dequeue do not hang; WaitReadable does the waiting, with a time
	// limit.
	m_nFd = calls.open(device.c_str(), O_RDWR | O_NONBLOCK);
	if (m_nFd < 0)
		return FailWithErrno(CameraOpenFailure::DeviceError);
	v4l2_capability cap{};
	if (XIoctl(m_nFd, VIDIOC_QUERYCAP, &cap) != 0)
		return FailWithErrno(CameraOpenFailure::NotACaptureDevice);
	// capabilities describes the whole device, device_caps just the node opened, so the latter
	// decides when the driver fills it in.
	const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
	if (!(caps & V4L2_CAP_VIDEO_CAPTURE))
		return Fail(CameraOpenFailure::NotACaptureDevice);
	errno = 0; // the steps below do not all fail through a call that sets it
	if (!Configure(showPropertyPages, chooser))
		return FailWithErrno(CameraOpenFailure::FormatRefused);
	errno = 0;
	if (!StartCapture(caps))
		return FailWithErrno(CameraOpenFailure::NoCaptureMethod);
	// Set last, so GrabFrame touches the device only after each step succeeded. After a failed
	// step the descriptor stays held until the next Close, which Open and the destructor call.
	m_bOpen = true;
	return true;
}

bool CCameraDS::Configure(bool showPropertyPages, const FrameSizeChooser& chooser)
{
	v4l2_format format{};
	format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	if (XIoctl(m_nFd, VIDIOC_G_FMT, &format) != 0)
		return false;
	uint32_t width = format.fmt.pix.width;
	uint32_t height = format.fmt.pix.height;
	if (showPropertyPages) {
		const FrameSizes sizes = chooser ? DeviceFrameSizes(m_nFd) : FrameSizes();
		if (!sizes.empty()) {
			const auto current = std::find(sizes.begin(), sizes.end(), std::pair<int, int>(int(width), int(height)));
			const int chosen = chooser(sizes, current == sizes.end() ? -1 : int(current - sizes.begin()));
			if (chosen >= 0 && std::size_t(chosen) < sizes.size()) {
				width = uint32_t(sizes[std::size_t(chosen)].first);
				height = uint32_t(sizes[std::size_t(chosen)].second);
			}
		}
	} else if (format.fmt.pix.sizeimage != kKeptImageSize) {
		// The test is on bytes, not dimensions: 1280 x 720 at 3 bytes per pixel is 2,764,800 and
		// is changed, while 640 x 480 at 2 bytes is 614,400 and gets the same dimensions again.
		width = kForcedWidth;
		height = kForcedHeight;
	}

	// Frames are always BGR24 at the size decided above; libv4l2 converts whatever the device sends.
	const v4l2_pix_format& pix = format.fmt.pix;
	if (pix.pixelformat != V4L2_PIX_FMT_BGR24 || pix.width != width || pix.height != height) {
		format = {};
		format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
		format.fmt.pix.width = width;
		format.fmt.pix.height = height;
		format.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
		format.fmt.pix.field = V4L2_FIELD_ANY;
		if (XIoctl(m_nFd, VIDIOC_S_FMT, &format) != 0)
			return false;
	}
	// Read back because a driver may adjust what was asked of it. pix refers into format, so from
	// here on it shows the values really in force.
	format = {};
	format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	if (XIoctl(m_nFd, VIDIOC_G_FMT, &format) != 0 || pix.pixelformat != V4L2_PIX_FMT_BGR24)
		return false;

	// The frame buffer must stay within what a picture may hold, whatever the driver reports.
	const std::size_t row = std::size_t{pix.width} * 3;
	// Dividing instead of multiplying keeps the check itself from overflowing; a zero height is
	// ruled out before the division.
	if (pix.width == 0 || pix.height == 0 || pix.width > INT32_MAX || pix.height > INT32_MAX ||
		row > kit::kMaxPixelBytes / pix.height)
		return false;
	const std::size_t stride = std::max<std::size_t>(pix.bytesperline, row);
	if (stride > kit::kMaxPixelBytes / pix.height)
		return false;
	// The last row needs no padding: at 640 x 480 with a stride of 2048 that is 2048 * 479 + 1920
	// = 982,912 bytes.
	const std::size_t needed = stride * (pix.height - 1) + row;
	m_nFrameWidth = int(pix.width);
	m_nFrameHeight = int(pix.height);
	m_nStride = stride;
	m_nImageSize = pix.sizeimage >= needed && pix.sizeimage <= kit::kMaxPixelBytes ? pix.sizeimage : needed;
	return true;
}

bool CCameraDS::StartCapture(uint32_t capabilities)
{
	// Streaming is preferred; if it cannot start, plain read() is tried. The read buffer is
	// allocated on that path alone, and GrabFrame picks the path by m_bStreaming.
	if ((capabilities & V4L2_CAP_STREAMING) && StartStreaming())
		return true;
	if (!(capabilities & V4L2_CAP_READWRITE))
		return false;
	try {
		m_readBuffer.resize(m_nImageSize);
	} catch (const std::bad_alloc&) {
		return false;
	}
	return true;
}

bool CCameraDS::StartStreaming()
{
	const V4l2Calls& calls = CurrentV4l2Calls();
	v4l2_requestbuffers request{};
	request.count = kRequestedBuffers;
	request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	request.memory = V4L2_MEMORY_MMAP;
	if (XIoctl(m_nFd, VIDIOC_REQBUFS, &request) != 0)
		return false;
	m_bBuffersRequested = true;
	bool ready = request.count > 0;
	// The driver may grant more or fewer buffers than asked. They are mapped in index order
	// without gaps, so a position in m_buffers is also the driver's index, which GrabFrame relies
	// on.
	for (uint32_t i = 0; ready && i < std::min(request.count, kMaxBuffers); ++i) {
		v4l2_buffer buffer{};
		buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
		buffer.memory = V4L2_MEMORY_MMAP;
		buffer.index = i;
		ready = XIoctl(m_nFd, VIDIOC_QUERYBUF, &buffer) == 0 && buffer.length > 0;
		if (!ready)
			break;
		void* start = calls.mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_nFd, buffer.m.offset);
		ready = start != MAP_FAILED;
		if (ready)
			m_buffers.push_back({start, buffer.length});
	}
	for (uint32_t i = 0; ready && i < m_buffers.size(); ++i) {
		v4l2_buffer buffer{};
		buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
		buffer.memory = V4L2_MEMORY_MMAP;
		buffer.index = i;
		ready = XIoctl(m_nFd, VIDIOC_QBUF, &buffer) == 0;
	}
	int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	if (ready && XIoctl(m_nFd, VIDIOC_STREAMON, &type) == 0) {
		m_bStreaming = true;
		return true;
	}
	// Back to the state before, so the read() path can be tried on the same descriptor.
	for (const MappedBuffer& mapped : m_buffers)
		calls.munmap(mapped.start, mapped.length);
	m_buffers.clear();
	// A count of 0 frees the driver's buffers; it comes after unmapping because a driver may
	// refuse while they are mapped.
	request.count = 0;
	XIoctl(m_nFd, VIDIOC_REQBUFS, &request);
	m_bBuffersRequested = false;
	return false;
}

bool CCameraDS::WaitReadable()
{
	using Clock = std::chrono::steady_clock;
	// The end time is fixed once, so signals cannot stretch the wait: interrupted after 1500 ms,
	// poll is called again for the remaining 500.
	const auto deadline = Clock::now() + std::chrono::milliseconds(kGrabTimeoutMs);
	for (;;) {
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
		if (left < 0)
			return false;
		pollfd fd{m_nFd, POLLIN, 0};
		const int r = CurrentV4l2Calls().poll(&fd, 1, int(left));
		// poll also returns for an error or hang-up alone, which must not pass for a frame.
		if (r > 0)
			return (fd.revents & POLLIN) != 0;
		if (r == 0 || errno != EINTR)
			return false;
	}
}

bool CCameraDS::StoreFrame(const unsigned char* source, std::size_t available)
{
	const std::size_t row = std::size_t(m_nFrameWidth) * 3;
	const std::size_t height = std::size_t(m_nFrameHeight);
	// A short frame (the driver's bytesused, a short read) is dropped rather than shown half old.
	if (available < m_nStride * (height - 1) + row)
		return false;
	// Stays empty until a complete frame arrives, which is how GrabFrame tells that there is none
	// yet. The size is fixed by Configure, so one allocation lasts until Close.
	if (m_frameBuffer.empty()) {
		try {
			m_frameBuffer.resize(row * height);
		} catch (const std::bad_alloc&) {
			return false;
		}
	}
	// The device sends the top row first; the consumer expects the bottom row first.
	unsigned char* target = m_frameBuffer.data() + row * height;
	// Copies each row to its mirrored place and leaves the padding out: at 640 x 480 source row 0
	// goes to offset 919,680 and row 479 to offset 0.
	for (std::size_t y = 0; y < height; ++y) {
		target -= row;
		std::memcpy(target, source + y * m_nStride, row);
	}
	return true;
}

const unsigned char* CCameraDS::GrabFrame()
{
	if (m_bOpen && WaitReadable()) {
		const V4l2Calls& calls = CurrentV4l2Calls();
		if (m_bStreaming) {
			v4l2_buffer buffer{};
			buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
			buffer.memory = V4L2_MEMORY_MMAP;
			if (XIoctl(m_nFd, VIDIOC_DQBUF, &buffer) == 0) {
				if (buffer.index < m_buffers.size()) {
					const MappedBuffer& mapped = m_buffers[buffer.index];
					StoreFrame(static_cast<const unsigned char*>(mapped.start),
							   std::min<std::size_t>(buffer.bytesused, mapped.length));
				}
				// Given back after the copy, since the driver may overwrite it from then on, and
				// also when the frame was dropped, or the driver would run out of buffers.
				XIoctl(m_nFd, VIDIOC_QBUF, &buffer);
			}
		} else {
			const ssize_t n = calls.read(m_nFd, m_readBuffer.data(), m_readBuffer.size());
			if (n > 0)
				StoreFrame(m_readBuffer.data(), std::min<std::size_t>(std::size_t(n), m_readBuffer.size()));
		}
	}
	return m_frameBuffer.empty() ? nullptr : m_frameBuffer.data();
}

void CCameraDS::Close()
{
	// Works from any stage Open reached, as the flags tell what there is to undo. Streaming stops
	// first, then mappings and buffers go, and the descriptor closes last because the requests
	// before it need it.
	if (m_nFd >= 0) {
		const V4l2Calls& calls = CurrentV4l2Calls();
		if (m_bStreaming) {
			int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
			XIoctl(m_nFd, VIDIOC_STREAMOFF, &type);
		}
		for (const MappedBuffer& mapped : m_buffers)
			calls.munmap(mapped.start, mapped.length);
		if (m_bBuffersRequested) {
			v4l2_requestbuffers request{};
			request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
			request.memory = V4L2_MEMORY_MMAP;
			XIoctl(m_nFd, VIDIOC_REQBUFS, &request);
		}
		calls.close(m_nFd);
	}
	// m_openFailure is left as it is, so closing after a failed Open keeps the reason.
	m_bOpen = false;
	m_nFrameWidth = 0;
	m_nFrameHeight = 0;
	m_nFd = -1;
	m_nStride = 0;
	m_nImageSize = 0;
	m_bStreaming = false;
	m_bBuffersRequested = false;
	m_buffers.clear();
	m_readBuffer = {};
	m_frameBuffer = {};
}

} // namespace vestrel
