#include "ReaderStage.h"

#include <ZXing/ReadBarcode.h>

namespace vestrel {

namespace {

constexpr ZXing::BarcodeFormats kFormats =
	ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::UPCE |
	ZXing::BarcodeFormat::UPCA | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13 |
	ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::ITF |
	// The last resort for PDF417 symbols our own stage could not verify.
	ZXing::BarcodeFormat::PDF417;

} // namespace

ZXing::DecodeHints ReaderHints(DecodeSettings settings)
{
	return ZXing::DecodeHints()
		.setFormats(kFormats)
		.setTryHarder(settings == DecodeSettings::Still)
		.setBinarizer(ZXing::Binarizer::GlobalHistogram)
		.setTryRotate(false)
		.setTryDownscale(false);
}

std::optional<ReaderSymbol> RunReaderStage(const RGBLuminanceSource& source, DecodeSettings settings,
										   std::vector<MarkedPoint>& points)
{
	// One symbol only: the multi-symbol path of the installed library can trip its internal assertions.
	// Its errors stay hidden: asking for them changes which symbol the installed version returns first.
	const ZXing::Result result = ZXing::ReadBarcode(source.view(), ReaderHints(settings));
	if (!result.isValid())
		return std::nullopt;
	for (const auto& corner : result.position())
		points.push_back({static_cast<float>(corner.x), static_cast<float>(corner.y)});
	const auto& bytes = result.bytes();
	return ReaderSymbol{std::string(bytes.begin(), bytes.end()), result.text(), result.hasECI(),
						ZXing::ToString(result.format())};
}

} // namespace vestrel
