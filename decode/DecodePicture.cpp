#include "DecodePicture.h"

#include "Luminance.h"
#include "Pdf417Stage.h"
#include "RGBLuminanceSource.h"
#include "ReaderStage.h"
#include "TextConversion.h"

#include "pdf417/Pdf417Reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vestrel {

namespace {

std::u16string DecodeWithPlugin(GreyImage grey, DoDecodeFn plugin, TextMode mode)
{
	// The plug-in gets a copy of its own: its argument is not const, and the caller's grey image may serve
	// the next attempt.
	const std::size_t size = std::size_t{grey.width} * grey.height;
	std::vector<uint8_t> copy(grey.data, grey.data + (grey.data ? size : 0));
	// An empty picture still gets a valid pointer, never null.
	uint8_t none = 0;
	unsigned int length = 0;
	const unsigned char* result = plugin(copy.empty() ? &none : copy.data(), grey.width, grey.height, length);
	if (!result)
		throw std::runtime_error("strResult == NULL");
	// The text ends at the first zero byte, so nothing past it is read from the plug-in's buffer.
	const auto* bytes = reinterpret_cast<const char*>(result);
	const void* zero = std::memchr(bytes, 0, length);
	const std::string text(bytes, zero ? std::size_t(static_cast<const char*>(zero) - bytes) : length);
	return DecodedBytesToText(text, mode);
}

bool HasBytes(const std::vector<pdf417::TextSegment>& segments)
{
	return std::any_of(segments.begin(), segments.end(), [](const auto& segment) { return !segment.bytes.empty(); });
}

std::u16string DecodeBuiltIn(GreyImage grey, TextMode mode, DecodeSettings settings, DecodeBuffers& buffers,
							 DecodeOutcome& outcome)
{
	const RGBLuminanceSource source(grey);
	const std::vector<pdf417::TextSegment> segments = RunPdf417Stage(source, buffers, outcome.points);
	if (HasBytes(segments)) {
		outcome.format = "PDF417";
		return SegmentsToText(segments, mode);
	}
	buffers.ReleaseLargeImage();
	const ReaderSymbol symbol = RunReaderStage(source, settings, outcome.points);
	outcome.format = symbol.format;
	// The library already read a declared character set; in Auto mode its per-symbology reading
	// (e.g. Shift_JIS for QR Kanji) stands for undeclared bytes too.
	if (symbol.declared || mode == TextMode::Auto)
		return Utf8ToWide(symbol.utf8);
	return DecodedBytesToText(symbol.bytes, mode);
}

} // namespace

DecodeOutcome DecodeGrey(GreyImage grey, DoDecodeFn plugin, TextMode mode, DecodeSettings settings,
						 DecodeBuffers* buffers)
{
	DecodeOutcome outcome;
	// Every error of an attempt, whatever its kind, is an ordinary failed attempt; the points found stay.
	try {
		DecodeBuffers own;
		outcome.text = plugin ? DecodeWithPlugin(grey, plugin, mode)
							  : DecodeBuiltIn(grey, mode, settings, buffers ? *buffers : own, outcome);
		outcome.success = true;
	} catch (...) {
		outcome.success = false;
		outcome.text.clear();
		outcome.format.clear();
	}
	return outcome;
}

DecodeOutcome DecodePicture(kit::Picture& picture, DoDecodeFn plugin, TextMode mode, DecodeSettings settings)
{
	std::vector<uint8_t> grey;
	try {
		grey = BuildGrayBuffer(picture);
	} catch (...) {
		return {};
	}
	DecodeOutcome outcome = DecodeGrey({grey.data(), picture.width(), picture.height()}, plugin, mode, settings);
	for (const MarkedPoint& point : outcome.points)
		MarkPoint(picture, point.x, point.y);
	return outcome;
}

} // namespace vestrel
