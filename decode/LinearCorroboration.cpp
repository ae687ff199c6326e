#include "LinearCorroboration.h"

#include "BarsHeight.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vestrel {

namespace {

// How far apart, in the loaded picture's pixels, two lines must lie to count as two looks at the symbol. The
// library confirms a reading on the next line or the one after; lines that close share the picture's blur, its
// JPEG block (8 pixels) and the sharpening box (11), and so share a chance reading: on photo-like test pictures
// of UPC/EAN, Code 39, Code 128 and ITF, a thorough 1-D reading seen only within 8 pixels of its own lines was
// wrong three times as often as one seen further off. Beyond that the look goes half the symbol's length either
// way, past the height of any 1-D symbol drawn to its usual proportions.
constexpr float kLeastApart = 8;
constexpr float kReachShare = 0.5f;
// A symbol whose bars are short (a small label on a large picture, a scan a few pixels high) has no lines 8 pixels
// apart: there the lines need only lie a quarter of its bar height apart, which still leaves the JPEG block and
// the filter's box that a chance reading shares with its neighbours.
constexpr float kBarHeightShare = 0.25f;
// Never the library's own two neighbouring lines alone.
constexpr int kLeastLinesApart = 2;

/// Where a 1-D reading lies: rows (`across`) or columns of the grey image, the first and last line the reader
/// library read it on, and the symbol's length along them.
struct ReadingLines
{
	bool across = true;
	int first = 0;
	int last = 0;
	float length = 0;
};

/// The library puts the first line's ends into points 0 and 1 and the last line's into 2 and 3.
ReadingLines LinesOf(const std::vector<MarkedPoint>& points)
{
	const MarkedPoint& a = points[0];
	const MarkedPoint& b = points[1];
	const MarkedPoint& c = points[3];
	ReadingLines lines;
	lines.across = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
	const int first = int(std::lround(lines.across ? a.y : a.x));
	const int last = int(std::lround(lines.across ? c.y : c.x));
	lines.first = std::min(first, last);
	lines.last = std::max(first, last);
	lines.length = std::hypot(b.x - a.x, b.y - a.y);
	return lines;
}

ZXing::DecodeHints LineHints(ZXing::BarcodeFormat format, const ReaderChoices& choices)
{
	// Every binariser of the library reads a 1-D line by that line's own histogram: one line alone reads as it
	// does inside the picture. Harder: every start along the line, as the thorough reading looks.
	return ZXing::DecodeHints()
		.setFormats(format)
		.setTryHarder(true)
		.setTryRotate(false)
		.setTryDownscale(false)
		.setBinarizer(ZXing::Binarizer::GlobalHistogram)
		.setMinLineCount(1)
		.setTryCode39ExtendedMode(choices.code39Extended);
}

/// Whether row (`across`) or column `index` of the grey image reads `text`.
bool LineReads(GrayImage grey, bool across, int index, const ZXing::DecodeHints& hints, std::string_view text)
{
	const uint8_t* start = across ? grey.data + std::size_t(index) * grey.width : grey.data + index;
	const ZXing::ImageView line(start, int(across ? grey.width : grey.height), 1, ZXing::ImageFormat::Lum, 0,
								across ? 1 : int(grey.width));
	const ZXing::Result result = ZXing::ReadBarcode(line, hints);
	const auto& bytes = result.bytes();
	return result.isValid() && std::equal(bytes.begin(), bytes.end(), text.begin(), text.end());
}

/// Whether `wanted` lines at least `apart` beyond the ones the reading was read on, within half the symbol's length,
/// read its text.
bool AgreeingLines(GrayImage grey, const DecodeOutcome& outcome, const ReaderChoices& choices,
				   const ReadingLines& lines, int apart, int wanted)
{
	const std::string_view text(outcome.bytes.data(), outcome.bytes.size() - outcome.addOn.size());
	const ZXing::DecodeHints hints = LineHints(ZXing::BarcodeFormatFromString(outcome.format), choices);
	const int count = int(lines.across ? grey.height : grey.width);
	const int reach = std::max(apart, int(lines.length * kReachShare));
	int agreeing = 0;
	// Nearest first on both sides: most symbols read on many lines, and the lines wanted end the search.
	for (int distance = apart; distance <= reach; ++distance) {
		const int above = lines.first - distance;
		const int below = lines.last + distance;
		if (above < 0 && below >= count)
			break;
		// A point the library put off the picture must not lead a line off it.
		agreeing += above >= 0 && above < count && LineReads(grey, lines.across, above, hints, text);
		agreeing += below >= 0 && below < count && LineReads(grey, lines.across, below, hints, text);
		if (agreeing >= wanted)
			return true;
	}
	return false;
}

} // namespace

bool IsLinearReading(const DecodeOutcome& outcome)
{
	return outcome.success() && ZXing::BarcodeFormats(ZXing::BarcodeFormat::LinearCodes)
									.testFlag(ZXing::BarcodeFormatFromString(outcome.format));
}

void RefuseLinearReading(DecodeOutcome& outcome, std::string_view why)
{
	const std::string detail = outcome.format + std::string(why);
	outcome = {};
	outcome.failure.detail = detail;
	outcome.refused = detail;
}

bool LinearReadingCorroborated(GrayImage grey, double scale, const DecodeOutcome& outcome, const ReaderChoices& choices)
{
	if (outcome.points.size() < 4 || !grey.data)
		return false;
	const ReadingLines lines = LinesOf(outcome.points);
	int apart = std::max(1, int(std::lround(kLeastApart * scale)));
	if (const std::optional<std::array<Step, 4>> bars = BarsHeight(outcome.points, grey)) {
		const double height = std::hypot((*bars)[3].x - (*bars)[0].x, (*bars)[3].y - (*bars)[0].y);
		apart = std::clamp(int(std::lround(height * kBarHeightShare)), std::min(kLeastLinesApart, apart), apart);
	}
	if (lines.last - lines.first >= apart)
		return true; // the library read it on two lines apart already
	return AgreeingLines(grey, outcome, choices, lines, apart, 1);
}

bool LinesBeyondAgree(GrayImage grey, const DecodeOutcome& outcome, const ReaderChoices& choices, int wanted)
{
	if (outcome.points.size() < 4 || !grey.data)
		return false;
	return AgreeingLines(grey, outcome, choices, LinesOf(outcome.points), 1, wanted);
}

} // namespace vestrel
