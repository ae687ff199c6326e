#include "LiveFrame.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vestrel {

DrawnSize LiveDrawnSize(int areaHeight, int32_t frameWidth, int32_t frameHeight, int widthLimit)
{
	if (frameHeight == 0)
		return {};
	const int height = std::clamp(areaHeight, 0, kMaxDrawnHeight);
	const int64_t width = int64_t{areaHeight} * frameWidth / frameHeight;
	return {int(std::clamp<int64_t>(width, 0, widthLimit)), height};
}

std::u16string NormaliseLineBreaks(std::u16string_view text)
{
	std::u16string out;
	out.reserve(text.size() + text.size() / 8);
	for (std::size_t i = 0; i < text.size(); ++i) {
		const char16_t c = text[i];
		if (c == u'\r' || c == u'\n') {
			if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
				++i;
			out += u"\r\n";
		} else {
			out.push_back(c);
		}
	}
	return out;
}

kit::Picture TopDownPictureFromCameraFrame(const unsigned char* frame, int width, int height)
{
	if (!frame || width <= 0 || height <= 0)
		return {};
	kit::Picture picture = kit::Picture::Create(uint32_t(width), uint32_t(height));
	if (picture.empty())
		return picture;
	// Frame row j goes to the row the chain sees as height − 1 − j: built turned, with no separate flip.
	const std::size_t row = std::size_t(width) * 3;
	const uint32_t last = uint32_t(height) - 1;
	for (uint32_t j = 0; j <= last; ++j)
		std::memcpy(picture.storedRow(last - j), frame + j * row, row);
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
	if (rowBytes != 0 && lastRow > bufferBytes / rowBytes)
		return {};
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

/// `to`'s pixel rows become `from`'s in the opposite order; both are 24-bit pictures of one size, alpha stays.
void CopyRowsTurned(const kit::Picture& from, kit::Picture& to)
{
	const std::size_t row = std::size_t{from.width()} * 3;
	const uint32_t last = from.height() - 1;
	for (uint32_t y = 0; y <= last; ++y)
		std::memcpy(to.storedRow(last - y), from.storedRow(y), row);
}

/// A 24-bit copy of `source` with its rows in the opposite order (no alpha: the chain ignores it); empty when
/// refused. Copying rows costs far less than swapping them in place and back.
kit::Picture TurnedCopy(const kit::Picture& source)
{
	kit::Picture turned = kit::Picture::Create(source.width(), source.height());
	if (!turned.empty())
		CopyRowsTurned(source, turned);
	return turned;
}

/// The frame's outcome as the dialog shows it; `shown` is the frame's picture in stored order with the marks.
LiveReport MakeReport(DecodeOutcome& outcome, DoDecodeFn plugin, kit::Picture&& shown)
{
	LiveReport report;
	if (outcome.success) {
		report.result = plugin ? std::move(outcome.text) : NormaliseLineBreaks(outcome.text);
		report.status = kDecodedStatus;
	}
	report.picture = std::move(shown);
	return report;
}

/// Decodes a picture whose row 0 is the top row; the report carries it turned back to stored order.
LiveReport DecodeTurned(kit::Picture& turned, DoDecodeFn plugin, TextMode mode)
{
	DecodeOutcome outcome = DecodePicture(turned, plugin, mode, DecodeSettings::Live);
	kit::Picture shown = TurnedCopy(turned);
	if (shown.empty()) {
		turned.Flip();
		shown = std::move(turned);
	}
	return MakeReport(outcome, plugin, std::move(shown));
}

/// Decodes a picture in stored order (bottom row first) through a turned copy; the marks come back with its rows.
LiveReport DecodeStored(kit::Picture& shown, DoDecodeFn plugin, TextMode mode)
{
	kit::Picture turned = TurnedCopy(shown);
	if (turned.empty()) {
		shown.Flip();
		return DecodeTurned(shown, plugin, mode);
	}
	DecodeOutcome outcome = DecodePicture(turned, plugin, mode, DecodeSettings::Live);
	CopyRowsTurned(turned, shown);
	return MakeReport(outcome, plugin, std::move(shown));
}

} // namespace

void DecodeLiveFrame(LiveDialog& dialog, const unsigned char* frame, int width, int height, DoDecodeFn plugin,
					 TextMode mode)
{
	kit::Picture picture = TopDownPictureFromCameraFrame(frame, width, height);
	if (picture.empty())
		return;
	ShowLiveFrame(dialog, DecodeTurned(picture, plugin, mode), width, height, kCameraWidthLimit);
}

void DecodeLiveFrame(LiveDialog& dialog, const CCameraDS& camera, const unsigned char* frame, DoDecodeFn plugin,
					 TextMode mode)
{
	DecodeLiveFrame(dialog, frame, camera.FrameWidth(), camera.FrameHeight(), plugin, mode);
}

void DecodeLiveFrame(LiveDialog& dialog, const CCameraDllHelper& camera, const util::autoBuffer<unsigned char>& buffer,
					 DoDecodeFn plugin, TextMode mode)
{
	const uint32_t rowWidth = camera.VideoWidth();
	const uint32_t height = camera.VideoHeight();
	const uint32_t width = camera.VideoWidth();
	kit::Picture picture = PictureFromPluginFrame(buffer.m_pBuffer.get(), buffer.m_nCount, rowWidth, width, height);
	if (picture.empty())
		return;
	LiveReport report = DecodeStored(picture, plugin, mode);
	const auto frameWidth = static_cast<int32_t>(camera.VideoWidth());
	const auto frameHeight = static_cast<int32_t>(camera.VideoHeight());
	ShowLiveFrame(dialog, std::move(report), frameWidth, frameHeight, kPluginWidthLimit);
}

} // namespace vestrel
