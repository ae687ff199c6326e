#include "ReaderStage.h"

#include "platform/Utf8.h"

#include "FinderCensus.h"
#include "ReaderBitmap.h"
#include "TextConversion.h"

#include <ZXing/ReadBarcode.h>

#include <charconv>
#include <functional>
#include <memory>
#include <string_view>

namespace vestrel {

namespace {

ZXing::EanAddOnSymbol LibraryAddOn(EanAddOn addOn)
{
	switch (addOn) {
	case EanAddOn::Read:
		return ZXing::EanAddOnSymbol::Read;
	case EanAddOn::Require:
		return ZXing::EanAddOnSymbol::Require;
	case EanAddOn::Ignore:
		break;
	}
	return ZXing::EanAddOnSymbol::Ignore;
}

bool HasAddOn(ZXing::BarcodeFormat format)
{
	return format == ZXing::BarcodeFormat::EAN13 || format == ZXing::BarcodeFormat::UPCA ||
		   format == ZXing::BarcodeFormat::EAN8 || format == ZXing::BarcodeFormat::UPCE;
}

/// The library writes "main add-on"; the GS1 form is the digits run together, the add-on named apart.
std::string SplitAddOn(std::string& text)
{
	const std::size_t space = text.find(' ');
	if (space == std::string::npos)
		return {};
	std::string addOn = text.substr(space + 1);
	text.erase(space, 1);
	return addOn;
}

/// The content split into its runs under each ECI, from the library's marked content: the symbology identifier,
/// then a backslash and six digits where an ECI takes effect, and every backslash of the content doubled. Empty
/// when that does not give `bytes` back.
std::vector<pdf417::TextSegment> EciRuns(const ZXing::Result& result, std::string_view bytes)
{
	constexpr std::size_t kMarker = 7;
	const ZXing::ByteArray marked = result.bytesECI();
	std::string_view rest(reinterpret_cast<const char*>(marked.data()), marked.size());
	const std::size_t identifier = result.symbologyIdentifier().size();
	if (rest.size() < identifier)
		return {};
	rest.remove_prefix(identifier);
	std::vector<pdf417::TextSegment> runs;
	while (!rest.empty()) {
		const bool backslash = rest.starts_with("\\\\");
		if (rest.front() == '\\' && !backslash) {
			if (rest.size() < kMarker)
				return {};
			int eci = -1;
			const char* end = rest.data() + kMarker;
			if (std::from_chars(rest.data() + 1, end, eci).ptr != end)
				return {};
			runs.push_back({eci, {}});
			rest.remove_prefix(kMarker);
			continue;
		}
		if (runs.empty())
			return {};
		// A doubled backslash is one of the content; up to the next one, all is content.
		const std::size_t plain = backslash ? 1 : std::min(rest.find('\\'), rest.size());
		runs.back().bytes += rest.substr(0, plain);
		rest.remove_prefix(backslash ? 2 : plain);
	}
	std::string joined;
	for (const pdf417::TextSegment& run : runs)
		joined += run.bytes;
	return joined == bytes ? runs : std::vector<pdf417::TextSegment>{};
}

/// The library's reading with its 1-D readers first, so that the grey image can be let go before the 2-D readers
/// run on the black matrix alone: the readers are independent of each other, so the first valid result in the
/// library's order is the same (2-D first when trying harder, 1-D first otherwise).
ZXing::Result ReadLinearFirst(const ZXing::ImageView& view, const ZXing::DecodeHints& hints, Binarisation binarisation,
							  std::shared_ptr<const ZXing::BitMatrix> matrix,
							  const std::function<void()>& releasePicture)
{
	const ZXing::BarcodeFormats formats =
		hints.formats().empty() ? ZXing::BarcodeFormats(ZXing::BarcodeFormat::Any) : hints.formats();
	const ZXing::BarcodeFormats linear = formats & ZXing::BarcodeFormat::LinearCodes;
	const ZXing::BarcodeFormats matrixCodes = formats & ZXing::BarcodeFormat::MatrixCodes;
	ZXing::Result linearResult;
	if (!linear.empty()) {
		const ZXing::DecodeHints linearHints = ZXing::DecodeHints(hints).setFormats(linear);
		linearResult = ReadWithOwnMatrix(view, linearHints, binarisation, nullptr);
		if (linearResult.isValid() && !hints.tryHarder())
			return linearResult;
	}
	if (matrixCodes.empty())
		return linearResult;
	if (!matrix)
		matrix = MakeBlackMatrix(ViewedGray(view), binarisation);
	// A 1-D text is checked afterwards on the lines of the picture it was read in, which then stays.
	if (!linearResult.isValid())
		releasePicture();
	// From here on only the view's size is read: the 2-D readers take the matrix.
	const ZXing::DecodeHints matrixHints = ZXing::DecodeHints(hints).setFormats(matrixCodes);
	ZXing::Result matrixResult = ReadWithOwnMatrix(view, matrixHints, binarisation, std::move(matrix));
	return matrixResult.isValid() ? matrixResult : linearResult;
}

CensusBinarisation Census(const ZXing::DecodeHints& hints)
{
	return hints.binarizer() == ZXing::Binarizer::LocalAverage ? CensusBinarisation::LocalAverage
															   : CensusBinarisation::GlobalHistogram;
}

} // namespace

ZXing::DecodeHints ReaderHints(DecodeSettings settings, const ReaderChoices& choices)
{
	return ZXing::DecodeHints()
		.setFormats(choices.formats)
		.setTryHarder(settings == DecodeSettings::Still)
		.setBinarizer(ZXing::Binarizer::GlobalHistogram)
		.setTryRotate(false)
		.setTryDownscale(false)
		.setEanAddOnSymbol(LibraryAddOn(choices.eanAddOn))
		.setTryCode39ExtendedMode(choices.code39Extended);
}

std::optional<ReaderSymbol> RunReaderStage(const RGBLuminanceSource& source, DecodeSettings settings,
										   std::vector<MarkedPoint>& points, const ReaderChoices& choices,
										   std::function<void()> releasePicture)
{
	return ReadOneSymbol(source.view(), ReaderHints(settings, choices), points, std::move(releasePicture));
}

std::optional<ReaderSymbol> ReadOneSymbol(const ZXing::ImageView& view, const ZXing::DecodeHints& hints,
										  std::vector<MarkedPoint>& points, std::function<void()> releasePicture)
{
	// An image of no pixels has nothing to find; the library would read through its null pointer.
	if (view.width() <= 0 || view.height() <= 0 || !view.data(0, 0))
		return std::nullopt;
	// A picture full of finder-like squares would keep the QR Code detector busy for minutes: the other
	// symbologies are still read there. The count runs on the black matrix the readers are then given.
	const std::optional<Binarisation> own = OwnBinarisation(view, hints);
	const bool qr = hints.formats().testFlag(ZXing::BarcodeFormat::QRCode);
	std::shared_ptr<const ZXing::BitMatrix> matrix;
	if (qr && own)
		matrix = MakeBlackMatrix(ViewedGray(view), *own);
	ZXing::DecodeHints bounded = hints;
	if (qr && !(own ? QrSearchAffordable(matrix.get()) : QrSearchAffordable(ViewedGray(view), Census(hints)))) {
		bounded.setFormats(ZXing::BarcodeFormats(hints.formats()).setFlag(ZXing::BarcodeFormat::QRCode, false));
		// No formats would mean every format to the library.
		if (bounded.formats().empty())
			return std::nullopt;
	}
	// One symbol only: the multi-symbol path of the installed library can trip its internal assertions.
	// Its errors stay hidden: asking for them changes which symbol the installed version returns first.
	const ZXing::Result result = !own ? ZXing::ReadBarcode(view, bounded)
								 : releasePicture
									 ? ReadLinearFirst(view, bounded, *own, std::move(matrix), releasePicture)
									 : ReadWithOwnMatrix(view, bounded, *own, std::move(matrix));
	if (!result.isValid())
		return std::nullopt;
	for (const auto& corner : result.position())
		points.push_back({static_cast<float>(corner.x), static_cast<float>(corner.y)});
	const auto& bytes = result.bytes();
	ReaderSymbol symbol;
	symbol.bytes.assign(bytes.begin(), bytes.end());
	symbol.utf8 = result.text();
	symbol.declared = result.hasECI();
	if (symbol.declared)
		symbol.segments = EciRuns(result, symbol.bytes);
	symbol.format = ZXing::ToString(result.format());
	if (hints.eanAddOnSymbol() != ZXing::EanAddOnSymbol::Ignore && HasAddOn(result.format())) {
		symbol.addOn = SplitAddOn(symbol.utf8);
		SplitAddOn(symbol.bytes);
	}
	if (result.isPartOfSequence())
		symbol.part = {result.sequenceIndex(), result.sequenceSize(), result.sequenceId()};
	return symbol;
}

void TakeReaderSymbol(const ReaderSymbol& symbol, TextMode mode, DecodeOutcome& outcome)
{
	outcome.failure = {};
	outcome.format = symbol.format;
	outcome.addOn = symbol.addOn;
	outcome.part = symbol.part;
	outcome.bytes = symbol.bytes;
	// Declared character sets are read as the PDF417 stage reads them, a byte they do not define becoming U+FFFD.
	// In Auto mode the library's per-symbology reading (e.g. Shift_JIS for QR Kanji) stands for undeclared bytes.
	if (!symbol.segments.empty()) {
		outcome.text = SegmentsToWholeText(symbol.segments, mode);
	} else if (symbol.declared || mode == TextMode::Auto) {
		outcome.text.clear();
		DecodeUtf8(symbol.utf8, &outcome.text);
	} else {
		outcome.text = DecodedBytesToWholeText(symbol.bytes, mode);
	}
}

} // namespace vestrel
