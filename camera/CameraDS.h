#pragma once
// A Video4Linux capture device as a source of single frames.

#include "CameraOpenFailure.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vestrel {

/// Offers the device's frame sizes (width, height) and the current one's index (-1 when not listed);
/// returns the index chosen, or -1 to keep the current size.
using FrameSizeChooser = std::function<int(const std::vector<std::pair<int, int>>& sizes, int current)>;

/// One camera opened for live decoding; the listing operations need no open device.
class CCameraDS
{
public:
	CCameraDS() = default;
	virtual ~CCameraDS();
	CCameraDS(const CCameraDS&) = delete;
	CCameraDS& operator=(const CCameraDS&) = delete;

	/// Number of capture devices (/dev/video* capture nodes), 0 when there are none.
	static int DeviceCount();
	/// The driver's card name of the device at `index`; empty when there is none or it cannot be queried.
	static std::u16string DeviceName(int index);
	/// The node of the device at `index` into `device` when it can be queried (left alone otherwise);
	/// false when there is no capture device at all.
	static bool BindDevice(int index, std::string& device);

	/// Opens the device at `index` for BGR24 frames. Without property pages a device that does not already
	/// deliver 921600-byte frames is set to 640 × 480; with them `chooser` picks the size and nothing is forced.
	bool Open(int index, bool showPropertyPages, const FrameSizeChooser& chooser = {});
	/// Waits up to about 2 s for a new frame; the frame buffer (rows of width × 3 bytes, bottom row first),
	/// unchanged when no new frame came, null when none ever came. Valid until the next grab or Close.
	const unsigned char* GrabFrame();
	/// The frame size of the open device in pixels; 0 when closed.
	int FrameWidth() const { return m_nFrameWidth; }
	int FrameHeight() const { return m_nFrameHeight; }
	/// Why the last Open failed; None after a successful one.
	CameraOpenFailure OpenFailure() const { return m_openFailure; }
	/// Stops streaming and releases the device; harmless when not open.
	void Close();

	/// Longest wait of one GrabFrame.
	static constexpr int kGrabTimeoutMs = 2000;

private:
	struct MappedBuffer
	{
		void* start = nullptr;
		std::size_t length = 0;
	};

	bool Configure(bool showPropertyPages, const FrameSizeChooser& chooser);
	bool StartCapture(uint32_t capabilities);
	bool StartStreaming();
	bool WaitReadable();
	bool StoreFrame(const unsigned char* source, std::size_t available);

	/// Records why opening failed; always false, so a failing step can return it.
	bool Fail(CameraOpenFailure failure);
	/// Same, with the reason taken from errno of the call that failed.
	bool FailWithErrno(CameraOpenFailure otherwise);

	bool m_bOpen = false;
	CameraOpenFailure m_openFailure = CameraOpenFailure::None;
	int m_nFrameWidth = 0;
	int m_nFrameHeight = 0;
	int m_nFd = -1;
	std::size_t m_nStride = 0;    ///< bytes from one source row to the next
	std::size_t m_nImageSize = 0; ///< bytes of one frame as the driver reports it
	bool m_bStreaming = false;
	bool m_bBuffersRequested = false;
	std::vector<MappedBuffer> m_buffers;
	std::vector<unsigned char> m_readBuffer;
	std::vector<unsigned char> m_frameBuffer; ///< empty until the first frame
};

} // namespace vestrel
