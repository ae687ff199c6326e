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

std::u16string DecodeWithPlugin(const kit::Picture& picture, DoDecodeFn plugin, bool utf8)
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
	return DecodedBytesToText(copy, utf8);
}

std::u16string DecodeBuiltIn(kit::Picture& picture, bool utf8, DecodeSettings settings, std::vector<MarkedPoint>& points)
{
	const RGBLuminanceSource source(picture);
	{
		const ZXing::BitMatrix blackMatrix = GlobalHistogramBlackMatrix(source);
		const std::string text = RunPdf417Stage(picture, blackMatrix, points);
		if (!text.empty())
			return DecodedBytesToText(text, utf8);
	}
	return DecodedBytesToText(RunReaderStage(source, settings, picture, points), utf8);
}

} // namespace

DecodeOutcome DecodePicture(kit::Picture& picture, DoDecodeFn plugin, bool utf8, DecodeSettings settings)
{
	DecodeOutcome outcome;
	// Every error of an attempt, whatever its kind, is an ordinary failed attempt; the marks already drawn stay.
	try {
		outcome.text = plugin ? DecodeWithPlugin(picture, plugin, utf8) : DecodeBuiltIn(picture, utf8, settings, outcome.points);
		outcome.success = true;
	} catch (...) {
		outcome.success = false;
		outcome.text.clear();
	}
	return outcome;
}

} // namespace vestrel
