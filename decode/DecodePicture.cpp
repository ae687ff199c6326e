#include "DecodePicture.h"

#include "GlobalHistogramBinarizer.h"
#include "Luminance.h"
#include "Pdf417Stage.h"
#include "RGBLuminanceSource.h"
#include "ReaderStage.h"
#include "TextConversion.h"

#include <cstring>
#include <stdexcept>

namespace vestrel {

namespace {

std::u16string DecodeWithPlugin(GreyImage grey, DoDecodeFn plugin, bool utf8)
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
	return DecodedBytesToText(text, utf8);
}

std::u16string DecodeBuiltIn(GreyImage grey, bool utf8, DecodeSettings settings, DecodeBuffers& buffers,
							 std::vector<MarkedPoint>& points)
{
	const RGBLuminanceSource source(grey);
	const std::string text = RunPdf417Stage(source, buffers, points);
	if (!text.empty())
		return DecodedBytesToText(text, utf8);
	return DecodedBytesToText(RunReaderStage(source, settings, points), utf8);
}

} // namespace

DecodeOutcome DecodeGrey(GreyImage grey, DoDecodeFn plugin, bool utf8, DecodeSettings settings, DecodeBuffers* buffers)
{
	DecodeOutcome outcome;
	// Every error of an attempt, whatever its kind, is an ordinary failed attempt; the points found stay.
	try {
		DecodeBuffers own;
		outcome.text = plugin ? DecodeWithPlugin(grey, plugin, utf8)
							  : DecodeBuiltIn(grey, utf8, settings, buffers ? *buffers : own, outcome.points);
		outcome.success = true;
	} catch (...) {
		outcome.success = false;
		outcome.text.clear();
	}
	return outcome;
}

DecodeOutcome DecodePicture(kit::Picture& picture, DoDecodeFn plugin, bool utf8, DecodeSettings settings)
{
	std::vector<uint8_t> grey;
	try {
		grey = BuildGrayBuffer(picture);
	} catch (...) {
		return {};
	}
	DecodeOutcome outcome = DecodeGrey({grey.data(), picture.width(), picture.height()}, plugin, utf8, settings);
	for (const MarkedPoint& point : outcome.points)
		MarkPoint(picture, point.x, point.y);
	return outcome;
}

} // namespace vestrel
