#pragma once
// One live frame: its picture, one pass of the decode chain, the report the dialog shows and draws.

#include "LiveDialog.h"

#include "camera/AutoBuffer.h"
#include "camera/CameraDS.h"
#include "camera/CameraDllHelper.h"
#include "decode/DecodeBuffers.h"
#include "decode/DecodePicture.h"
#include "kit/DrawnSize.h"
#include "kit/Picture.h"
#include "kit/PixelBuffer.h"
#include "res/Strings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vestrel {

/// Widest drawing of a camera frame and of a plug-in frame, and the tallest of either.
inline constexpr int kCameraWidthLimit = 940;
inline constexpr int kPluginWidthLimit = 640;
inline constexpr int kMaxDrawnHeight = 480;

/// Status shown for a frame that decoded.
inline constexpr std::u16string_view kDecodedStatus = res::kStatusDecoded;

/// Size of a frame drawn in the picture area.
using kit::DrawnSize;

/// The drawing rule with the live bounds: height of the area, at most 480; width in proportion to the full
/// area height (truncated), at most `widthLimit`. Nothing is drawn (0 × 0) when the frame height is 0.
DrawnSize LiveDrawnSize(int areaHeight, int32_t frameWidth, int32_t frameHeight, int widthLimit);

/// Every line break (\r\n, a lone \r, a lone \n) as \r\n, the only break the result box shows.
std::u16string NormaliseLineBreaks(std::u16string_view text);

/// A camera frame (rows of width × 3 bytes, bottom row first) as a picture in stored order; empty when the
/// kit refuses the size.
kit::Picture PictureFromCameraFrame(const unsigned char* frame, int width, int height);

/// A plug-in frame (B, G, R, A pixels, rows `rowWidth` pixels apart, bottom row first) as a picture of
/// width × height in stored order; empty when refused or when the rows it needs reach past the buffer.
kit::Picture PictureFromPluginFrame(const unsigned char* buffer, std::size_t bufferBytes, uint32_t rowWidth,
									uint32_t width, uint32_t height);

/// Hands the report to the dialog with the size to draw its picture at.
void ShowLiveFrame(LiveDialog& dialog, LiveReport report, int32_t frameWidth, int32_t frameHeight, int widthLimit);

/// Working memory a live run hands from frame to frame, owned by the run: allocating a frame's grey
/// image and the chain's buffers afresh would be paid for in page faults at every frame.
struct LiveBuffers
{
	kit::PixelBuffer grey;
	DecodeBuffers decode;
};

/// One camera frame (null: nothing happens) through the chain, reported to the dialog.
void DecodeLiveFrame(LiveDialog& dialog, LiveBuffers& buffers, const unsigned char* frame, int width, int height,
					 const DecodeOptions& options);
/// Same, with the size from the camera.
void DecodeLiveFrame(LiveDialog& dialog, LiveBuffers& buffers, const CCameraDS& camera, const unsigned char* frame,
					 const DecodeOptions& options);
/// One plug-in frame, just copied into `buffer`, through the chain; its size is asked of the library.
void DecodeLiveFrame(LiveDialog& dialog, LiveBuffers& buffers, const CCameraDllHelper& camera,
					 const util::autoBuffer<unsigned char>& buffer, const DecodeOptions& options);

} // namespace vestrel
