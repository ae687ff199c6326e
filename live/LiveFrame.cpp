/*
 * Each frame, from the camera or the plug-in, is copied into a picture that keeps the bottom row
 * first, and an empty copy ends its handling with nothing posted. The decoder reads a grey,
 * top-down rendering of that picture; the points it finds are then marked on the picture itself.
 * Picture, text and status travel by move in one report, which gets its drawing size just before
 * it is posted to the dialog. The caller's buffers are reused between frames, so two frames must
 * not be decoded with the same ones at once.
 */
#include "LiveFrame.h"

#include "decode/Luminance.h"

#include "kit/PixelView.h"

#include <cstring>
#include <new>
#include <utility>

namespace vestrel {

DrawnSize LiveDrawnSize(int areaHeight, int32_t frameWidth, int32_t frameHeight, int widthLimit)
{
	return kit::DrawnSizeAtHeight(areaHeight, frameWidth, frameHeight,
								  {.maxWidth = widthLimit, .maxHeight = kMaxDrawnHeight});
}

std::u16string NormaliseLineBreaks(std::u16string_view text)
{
	std::u16string out;
	// Room for some lone breaks growing from one unit to two; more of them only cost a
	// reallocation.
	out.reserve(text.size() + text.size() / 8);
	for (std::size_t i = 0; i < text.size(); ++i) {
		const char16_t c = text[i];
		if (c == u'\r' || c == u'\n') {
			// The \n of a pair is skipped so that it counts once: "a\r\n\nb" gives two breaks, not
			// three.
			if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
				++i;
			out += u"\r\n";
		} else {
			out.push_back(c);
		}
	}
	return out;
}

kit::Picture PictureFromCameraFrame(const unsigned char* frame, int width, int height)
{
	// Tested while still signed: a negative size would turn into a huge one in the casts below.
	if (!frame || width <= 0 || height <= 0)
		return {};
	kit::Picture picture = kit::Picture::CreateForOverwrite(uint32_t(width), uint32_t(height));
	if (picture.empty())
		return picture;
	// Both keep the bottom row first: frame row j is stored row j.
	const std::size_t row = std::size_t(width) * 3;
	for (uint32_t j = 0; j < uint32_t(height); ++j)
		std::memcpy(picture.storedRow(j), frame + j * row, row);
	return picture;
}

kit::Picture PictureFromPluginFrame(const unsigned char* buffer, std::size_t bufferBytes, uint32_t rowWidth,
									uint32_t width, uint32_t height)
{
	if (!buffer || width == 0 || height == 0)
		return {};
	// The library may report another size than the buffer was made for: read only rows that lie inside it.
	const std::size_t rowBytes = std::size_t{rowWidth} * 4;
	const std::size_t lastRow = std::size_t{height} - 1;
	// Dividing keeps the product below from overflowing; rows of 0 bytes are let past, as nothing
	// can be divided by them.
	if (rowBytes != 0 && lastRow > bufferBytes / rowBytes)
		return {};
	// The last row needs its pixels alone: rowWidth 4, width 3, height 2 take 16 + 12 = 28 bytes,
	// not 32.
	const std::size_t needed = lastRow * rowBytes + std::size_t{width} * 4;
	if (needed > bufferBytes)
		return {};
	return kit::Picture::FromBgra32(buffer, width, height, rowBytes);
}

void ShowLiveFrame(LiveDialog& dialog, LiveReport report, int32_t frameWidth, int32_t frameHeight, int widthLimit)
{
	const DrawnSize size = LiveDrawnSize(dialog.PictureAreaHeight(), frameWidth, frameHeight, widthLimit);
	report.drawnWidth = size.width;
	report.drawnHeight = size.height;
	dialog.PostLiveReport(std::move(report));
}

namespace {

/// Decodes a picture in stored order (bottom row first) through a top-down view of it, in the run's buffers;
/// the marks are drawn once, on the picture the dialog shows.
LiveReport DecodeStored(kit::Picture&& shown, LiveBuffers& buffers, const DecodeOptions& options)
{
	kit::PixelBuffer& grey = buffers.grey;
	DecodeOutcome outcome;
	try {
		grey.reserve(std::size_t{shown.width()} * shown.height());
		FillGray(kit::TopDownView(shown), {grey.data(), grey.size()});
		outcome = DecodeGray({grey.data(), shown.width(), shown.height()}, options, &buffers.decode);
	} catch (const std::bad_alloc&) {
		// As any failure inside the chain: the frame is shown without marks.
	}
	// Marked only after the grey copy was decoded, so the marks never reach the decoder. The view
	// is top-down like the grey image, so the points fit unchanged.
	MarkPoints(kit::WritableTopDownView(shown), outcome.points);
	LiveReport report;
	// Otherwise the result stays unset, not an empty text, and the dialog keeps the text it shows.
	if (outcome.success()) {
		std::u16string text = DesignText(outcome);
		report.result = options.plugin ? std::move(text) : NormaliseLineBreaks(text);
		report.status = kDecodedStatus;
	}
	report.picture = std::move(shown);
	return report;
}

} // namespace

void DecodeLiveFrame(LiveDialog& dialog, LiveBuffers& buffers, const unsigned char* frame, int width, int height,
					 const DecodeOptions& options)
{
	kit::Picture picture = PictureFromCameraFrame(frame, width, height);
	if (picture.empty())
		return;
	ShowLiveFrame(dialog, DecodeStored(std::move(picture), buffers, options), width, height, kCameraWidthLimit);
}

void DecodeLiveFrame(LiveDialog& dialog, LiveBuffers& buffers, const CCameraDS& camera, const unsigned char* frame,
					 const DecodeOptions& options)
{
	DecodeLiveFrame(dialog, buffers, frame, camera.FrameWidth(), camera.FrameHeight(), options);
}

void DecodeLiveFrame(LiveDialog& dialog, LiveBuffers& buffers, const CCameraDllHelper& camera,
					 const util::autoBuffer<unsigned char>& buffer, const DecodeOptions& options)
{
	const uint32_t rowWidth = camera.VideoWidth();
	const uint32_t height = camera.VideoHeight();
	const uint32_t width = camera.VideoWidth();
	kit::Picture picture = PictureFromPluginFrame(buffer.m_pBuffer.get(), buffer.m_nCount, rowWidth, width, height);
	if (picture.empty())
		return;
	LiveReport report = DecodeStored(std::move(picture), buffers, options);
	const auto frameWidth = static_cast<int32_t>(camera.VideoWidth());
	const auto frameHeight = static_cast<int32_t>(camera.VideoHeight());
	ShowLiveFrame(dialog, std::move(report), frameWidth, frameHeight, kPluginWidthLimit);
}

} // namespace vestrel
