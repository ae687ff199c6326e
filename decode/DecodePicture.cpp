#include "DecodePicture.h"

#include "GlobalHistogramBinarizer.h"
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

std::u16string DecodeWithPlugin(const kit::Picture& picture, DoDecodeFn plugin, TextMode mode)
{
	std::vector<uint8_t> grey = BuildGrayBuffer(picture);
	// An empty picture still gets a valid pointer, never null.
	uint8_t none = 0;
	unsigned int length = 0;
	const unsigned char* result = plugin(grey.empty() ? &none : grey.data(), picture.width(), picture.height(), length);
	if (!result)
		throw std::runtime_error("strResult == NULL");
	// The text ends at the first zero byte, so nothing past it is read from the plug-in's buffer.
	const auto* bytes = reinterpret_cast<const char*>(result);
	const void* zero = std::memchr(bytes, 0, length);
	const std::string copy(bytes, zero ? std::size_t(static_cast<const char*>(zero) - bytes) : length);
	return DecodedBytesToText(copy, mode);
}

bool HasBytes(const std::vector<pdf417::TextSegment>& segments)
{
	return std::any_of(segments.begin(), segments.end(), [](const auto& segment) { return !segment.bytes.empty(); });
}

std::u16string DecodeBuiltIn(kit::Picture& picture, TextMode mode, DecodeSettings settings, DecodeOutcome& outcome)
{
	const RGBLuminanceSource source(picture);
	{
		const ZXing::BitMatrix blackMatrix = GlobalHistogramBlackMatrix(source);
		const std::vector<pdf417::TextSegment> segments = RunPdf417Stage(picture, blackMatrix, outcome.points);
		if (HasBytes(segments)) {
			outcome.format = "PDF417";
			return SegmentsToText(segments, mode);
		}
	}
	const ReaderSymbol symbol = RunReaderStage(source, settings, picture, outcome.points);
	outcome.format = symbol.format;
	// The library already read a declared character set; in Auto mode its per-symbology reading
	// (e.g. Shift_JIS for QR Kanji) stands for undeclared bytes too.
	if (symbol.declared || mode == TextMode::Auto)
		return Utf8ToWide(symbol.utf8);
	return DecodedBytesToText(symbol.bytes, mode);
}

} // namespace

DecodeOutcome DecodePicture(kit::Picture& picture, DoDecodeFn plugin, TextMode mode, DecodeSettings settings)
{
	DecodeOutcome outcome;
	// Every error of an attempt, whatever its kind, is an ordinary failed attempt; the marks already drawn stay.
	try {
		outcome.text =
			plugin ? DecodeWithPlugin(picture, plugin, mode) : DecodeBuiltIn(picture, mode, settings, outcome);
		outcome.success = true;
	} catch (...) {
		outcome.success = false;
		outcome.text.clear();
		outcome.format.clear();
	}
	return outcome;
}

} // namespace vestrel
