#include "LinearChecks.h"

#include "ItfLine.h"
#include "LinearCorroboration.h"
#include "PatternRow.h"
#include "QuietZone.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vestrel {

namespace {

/// The runs of row (`across`) or column `index` of the grey image, as the reader library's 1-D readers see them.
bool LineRuns(GrayImage grey, bool across, int index, std::vector<uint16_t>& runs)
{
	if (index < 0 || index >= int(across ? grey.height : grey.width))
		return false;
	std::vector<uint8_t> line;
	const uint8_t* start = grey.data + (across ? std::size_t(index) * grey.width : std::size_t(index));
	if (!across) {
		line.resize(grey.height);
		for (uint32_t y = 0; y < grey.height; ++y)
			line[y] = start[std::size_t(y) * grey.width];
		start = line.data();
	}
	std::vector<uint8_t> scratch;
	return LinePatternRow(start, int(across ? grey.width : grey.height), runs, scratch);
}

/// Whether the first or the last line the reader read the ITF symbol on holds it under the strict rules.
bool ItfStrictlyRead(GrayImage grey, const std::vector<MarkedPoint>& points, std::string_view digits)
{
	const bool across = std::abs(points[1].x - points[0].x) >= std::abs(points[1].y - points[0].y);
	std::vector<uint16_t> runs;
	for (const MarkedPoint& point : {points[0], points[3]}) {
		const int index = int(std::lround(across ? point.y : point.x));
		if (LineRuns(grey, across, index, runs) && ItfLineReads(runs, digits))
			return true;
	}
	return false;
}

/// How many lines beside the two the library read a UPC/EAN symbol on must read it too: its check digit lets one
/// misread digit in ten through, and a misreading hangs on a blot, a scratch or a JPEG block that a line or two
/// further on no longer crosses. UPC-E and EAN-8 hold fewest digits and misread most.
int UpcEanLinesWanted(std::string_view format)
{
	if (format == "UPC-E" || format == "EAN-8")
		return 2;
	if (format == "EAN-13" || format == "UPC-A")
		return 1;
	return 0;
}

} // namespace

std::string LinearRefusal(GrayImage grey, const DecodeOutcome& outcome, const ReaderChoices& choices)
{
	if (outcome.points.size() < 4 || !grey.data)
		return {};
	if (const int wanted = UpcEanLinesWanted(outcome.format)) {
		if (!LinesBeyondAgree(grey, outcome, choices, wanted))
			return " read on too few lines of its bars";
		return {};
	}
	return ItfRefusal(grey, outcome);
}

std::string ItfRefusal(GrayImage grey, const DecodeOutcome& outcome)
{
	if (outcome.format != "ITF" || outcome.points.size() < 4 || !grey.data)
		return {};
	// On 2,000 hard ITF pictures (bench/wrong_text.sh) the five attempts read 396 right and 36 wrong texts, every
	// wrong one a run of the symbol's own digits. Bars beside the quiet zone took them to 11 wrong at the cost of 8
	// right ones, the strict pattern rules then to 3 at the cost of 12 more.
	if (!QuietZonesHold(grey, outcome.points[0], outcome.points[1]))
		return " whose bars go on beside its quiet zone";
	if (!ItfStrictlyRead(grey, outcome.points, outcome.bytes))
		return " that breaks the pattern rules at its start, its widths, its stop or its quiet zones";
	return {};
}

} // namespace vestrel
