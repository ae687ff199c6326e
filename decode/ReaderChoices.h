#pragma once
// What the user chose the readers to look for and how, beyond the design's fixed reading.

#include <ZXing/BarcodeFormat.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vestrel {

/// The ten symbologies read here, the design's nine and PDF417, in the order names are listed. Our own PDF417 stage
/// and the reader library use the same names, so this one list serves every front end.
inline constexpr std::array kReadFormatList{
	ZXing::BarcodeFormat::QRCode, ZXing::BarcodeFormat::DataMatrix, ZXing::BarcodeFormat::PDF417,
	ZXing::BarcodeFormat::UPCA,   ZXing::BarcodeFormat::UPCE,       ZXing::BarcodeFormat::EAN8,
	ZXing::BarcodeFormat::EAN13,  ZXing::BarcodeFormat::Code39,     ZXing::BarcodeFormat::Code128,
	ZXing::BarcodeFormat::ITF,
};

/// The same symbologies as the reader library's flags.
inline constexpr ZXing::BarcodeFormats kReadFormats = [] {
	ZXing::BarcodeFormats formats;
	for (const ZXing::BarcodeFormat format : kReadFormatList)
		formats = formats | format;
	return formats;
}();

/// EAN/UPC add-on symbols: the design ignores them; a user may want them read or insist on them.
enum class EanAddOn { Ignore, Read, Require };

/// The reader choices of one decode; the defaults read as the design does.
struct ReaderChoices
{
	ZXing::BarcodeFormats formats = kReadFormats; ///< the symbologies looked for
	EanAddOn eanAddOn = EanAddOn::Ignore;
	bool code39Extended = false; ///< Code 39 read as full ASCII ("+A+B" is "ab")
	/// After the five attempts found nothing, the thorough stage tries harder; off keeps the design's results.
	bool thorough = false;
};

/// The symbologies' names as --show-format writes them ("QRCode", "EAN-13", ...), in a fixed order.
std::vector<std::string_view> FormatNames();

/// Those names joined by ", ", for help texts and refusals.
std::string KnownFormatNames();

/// A comma-separated list of those names as formats, the one reading of every front end: case ignored, hyphens
/// optional ("ean13" is "EAN-13"), spaces around a name ignored; nothing when a name is unknown or empty (a
/// trailing comma) or the list names nothing.
std::optional<ZXing::BarcodeFormats> ParseFormats(std::string_view list);

/// Why `given` (the list, or the option holding it) was refused, naming every known symbology so that the user
/// can correct it: "unknown format in GIVEN (known: QRCode, ...)".
std::string FormatsRefusal(std::string_view given);

} // namespace vestrel
