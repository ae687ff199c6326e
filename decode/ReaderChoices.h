#pragma once
// What the user chose the readers to look for and how, beyond the design's fixed reading.

#include <ZXing/BarcodeFormat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vestrel {

/// The ten symbologies read here: the design's nine and PDF417.
inline constexpr ZXing::BarcodeFormats kReadFormats =
	ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::PDF417 |
	ZXing::BarcodeFormat::UPCA | ZXing::BarcodeFormat::UPCE | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13 |
	ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::ITF;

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

/// A comma-separated list of those names (case ignored) as formats; nothing when a name is unknown or the
/// list is empty.
std::optional<ZXing::BarcodeFormats> ParseFormats(std::string_view list);

} // namespace vestrel
