#include "BarsHeight.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <tuple>

namespace vestrel {

namespace {

// A row of the bars agrees with the read row in nearly every pixel; a row of the text under them, or of the quiet
// zone, in about half.
constexpr double kAgreeing = 0.85;
// A part at either end of the line, an eighth of it: a tilted symbol's edge crosses one end of the line first, so
// the whole line stops where the first end leaves the bars, and each end goes on alone while nearly all of it
// still agrees.
constexpr double kEndAgreeing = 0.9;
constexpr double kEndShare = 8;
// Where blur fades the bars out, they end where their contrast falls under half of its most.
constexpr double kFading = 0.5;
// A sample within this share of the contrast from the middle grey is neither dark nor light.
constexpr double kClear = 0.15;

/// The read row's grey levels, sampled `spacing` pixels apart.
struct Pattern
{
	std::vector<double> levels;
	double spacing = 1;
};

/// A stretch of the line's samples [from, to).
struct Part
{
	std::size_t from = 0;
	std::size_t to = 0;
};

/// The parts of the line that are compared: the whole, its first, its last and its middle eighth.
enum PartIndex : std::size_t { kWhole, kFirst, kLast, kMiddle, kParts };

/// How a part of a line compares with the read row, each line dark and light by its own middle grey.
struct Seen
{
	double agreement = 0;
	double contrast = 0;
};

/// The darkest and lightest level of a part, and their middle.
struct Range
{
	double darkest = 0;
	double lightest = 0;
	double Middle() const { return (darkest + lightest) / 2; }
};

/// Of an empty part, or one off the picture, the darkest level is negative.
Range RangeOf(const std::vector<double>& levels, Part part)
{
	if (part.to <= part.from)
		return {-1, -1};
	const auto [darkest, lightest] =
		std::minmax_element(levels.begin() + std::ptrdiff_t(part.from), levels.begin() + std::ptrdiff_t(part.to));
	return {*darkest, *lightest};
}

Seen Compare(const std::vector<double>& levels, const Pattern& pattern, Part part)
{
	if (part.to <= part.from)
		return {};
	const Range seen = RangeOf(levels, part);
	if (seen.darkest < 0)
		return {}; // off the picture
	const Range read = RangeOf(pattern.levels, part);
	// Only clearly dark or light samples count, in the read row and in this line: a grey one straddles an edge that
	// moves by a fraction of a pixel from row to row where the bars lean or blur.
	auto clear = [](double level, const Range& range) {
		const double share = (level - range.darkest) / std::max(range.lightest - range.darkest, 1.0);
		return share < 0.5 - kClear || share > 0.5 + kClear;
	};
	std::size_t same = 0, counted = 0;
	for (std::size_t i = part.from; i < part.to; ++i)
		if (clear(pattern.levels[i], read) && clear(levels[i], seen)) {
			++counted;
			same += (levels[i] < seen.Middle()) == (pattern.levels[i] < read.Middle());
		}
	// A line that is nearly all grey shows no bars.
	const double agreement = 2 * counted >= part.to - part.from ? double(same) / double(counted) : 0;
	return {agreement, seen.lightest - seen.darkest};
}

/// One line of the walk across the bars: how far from the read row, how far moved along it, and the contrast of
/// each part.
struct Row
{
	double offset = 0;
	double shift = 0;
	std::array<double, kParts> contrast{};
};

/// The line through `start` moved by `offset` across and `shift` along, when every check agrees with the read
/// row as it says: the contrast of every part.
std::optional<Row> Showing(GrayImage grey, MarkedPoint start, Step along, Step across, const Pattern& pattern,
						   const std::array<Part, kParts>& parts, double offset, double shift,
						   std::initializer_list<std::pair<PartIndex, double>> checks)
{
	const MarkedPoint from{float(start.x + across.x * offset + along.x * shift),
						   float(start.y + across.y * offset + along.y * shift)};
	const std::vector<double> levels =
		GreyLine(grey, from, {along.x * pattern.spacing, along.y * pattern.spacing}, int(pattern.levels.size()));
	for (const auto& [part, least] : checks)
		if (Compare(levels, pattern, parts[part]).agreement < least)
			return std::nullopt;
	Row row{offset, shift, {}};
	for (std::size_t p = 0; p < kParts; ++p)
		if (const Range range = RangeOf(levels, parts[p]); range.darkest >= 0)
			row.contrast[p] = range.lightest - range.darkest;
	return row;
}

/// The rows on from `from` toward `side` (+1 or -1 across), as long as each shows the read row's bars as `checks`
/// say; the line moves half a pixel along when the bars have moved away from it, which follows bars that lean by up
/// to about 26°.
std::vector<Row> Walk(GrayImage grey, MarkedPoint start, Step along, Step across, const Pattern& pattern,
					  const std::array<Part, kParts>& parts, Row from, double side,
					  std::initializer_list<std::pair<PartIndex, double>> checks)
{
	std::vector<Row> rows;
	const double most = double(grey.width) + double(grey.height);
	while (std::abs(from.offset) + 1 <= most) {
		const double offset = from.offset + side;
		std::optional<Row> row = Showing(grey, start, along, across, pattern, parts, offset, from.shift, checks);
		for (double moved : {-0.5, 0.5})
			if (!row)
				row = Showing(grey, start, along, across, pattern, parts, offset, from.shift + moved, checks);
		if (!row)
			break;
		rows.push_back(*row);
		from = *row;
	}
	// A line read between two rows of pixels reaches the last row of the bars half a step on.
	if (std::optional<Row> half =
			Showing(grey, start, along, across, pattern, parts, from.offset + side * 0.5, from.shift, checks))
		rows.push_back(*half);
	return rows;
}

/// Where the bars end at the start and at the end of the line, on the first side and on the last.
struct Ends
{
	Row firstStart, firstEnd, lastStart, lastEnd;
};

/// The outermost rows of one end's part that show the bars with at least half their most contrast.
std::pair<Row, Row> Outermost(const Row& read, const std::vector<Row>& first, const std::vector<Row>& last,
							  PartIndex part)
{
	double most = read.contrast[part];
	for (const std::vector<Row>* side : {&first, &last})
		for (const Row& row : *side)
			most = std::max(most, row.contrast[part]);
	// From the first side's outermost row to the last side's, the read row between.
	std::vector<const Row*> across;
	for (auto row = first.rbegin(); row != first.rend(); ++row)
		across.push_back(&*row);
	across.push_back(&read);
	for (const Row& row : last)
		across.push_back(&row);
	auto strong = [&](const Row* row) { return row->contrast[part] >= kFading * most; };
	const auto top = std::find_if(across.begin(), across.end(), strong);
	const auto bottom = std::find_if(across.rbegin(), across.rend(), strong);
	return {**top, **bottom};
}

Ends Walked(GrayImage grey, MarkedPoint start, Step along, Step across, const Pattern& pattern)
{
	const std::size_t count = pattern.levels.size();
	const std::size_t end = std::min(std::max<std::size_t>(std::size_t(double(count) / kEndShare), 8), count);
	const std::size_t middle = (count - end) / 2;
	const std::array<Part, kParts> parts{Part{0, count}, Part{0, end}, Part{count - end, count},
										 Part{middle, middle + end}};
	const Row read = *Showing(grey, start, along, across, pattern, parts, 0, 0, {});
	Ends ends;
	std::array<std::vector<Row>, 2> firstEnds, lastEnds; // per side: the rows each end's part shows the bars on
	for (const double side : {-1.0, 1.0}) {
		const std::vector<Row> both = Walk(grey, start, along, across, pattern, parts, read, side,
										   {{kWhole, kAgreeing}, {kFirst, kEndAgreeing}, {kLast, kEndAgreeing}});
		const Row& from = both.empty() ? read : both.back();
		auto reach = [&](PartIndex part) {
			std::vector<Row> rows = both;
			for (const Row& row : Walk(grey, start, along, across, pattern, parts, from, side, {{part, kEndAgreeing}}))
				rows.push_back(row);
			return rows;
		};
		std::vector<Row>& firstEnd = firstEnds[side > 0] = reach(kFirst);
		std::vector<Row>& lastEnd = lastEnds[side > 0] = reach(kLast);
		// The symbol's edge is straight: where the ends go on beyond the rest of the line, its middle lies half-way
		// between them. An end is kept from going further than that allows, for longer bars at both ends (the guard
		// bars of UPC-A) are no tilt.
		auto far = [&](const std::vector<Row>& rows) { return rows.empty() ? 0 : std::abs(rows.back().offset); };
		const double centre = far(reach(kMiddle)), first = far(firstEnd), last = far(lastEnd);
		const double firstMost = centre + std::max(0.0, centre - last) + 0.5;
		const double lastMost = centre + std::max(0.0, centre - first) + 0.5;
		std::erase_if(firstEnd, [&](const Row& row) { return std::abs(row.offset) > firstMost; });
		std::erase_if(lastEnd, [&](const Row& row) { return std::abs(row.offset) > lastMost; });
	}
	std::tie(ends.firstStart, ends.lastStart) = Outermost(read, firstEnds[0], firstEnds[1], kFirst);
	std::tie(ends.firstEnd, ends.lastEnd) = Outermost(read, lastEnds[0], lastEnds[1], kLast);
	return ends;
}

} // namespace

std::optional<std::array<Step, 4>> BarsHeight(const std::vector<MarkedPoint>& line, GrayImage grey)
{
	if (line.size() != 4)
		return std::nullopt;
	const MarkedPoint start{(line[0].x + line[3].x) / 2, (line[0].y + line[3].y) / 2};
	const MarkedPoint end{(line[1].x + line[2].x) / 2, (line[1].y + line[2].y) / 2};
	const double length = std::hypot(end.x - start.x, end.y - start.y);
	if (!(length >= 8))
		return std::nullopt;
	const Step along{(end.x - start.x) / length, (end.y - start.y) / length};
	// Across the line, toward the side of its last row (down, for a line read left to right).
	Step across{-along.y, along.x};
	if ((line[3].x - line[0].x) * across.x + (line[3].y - line[0].y) * across.y < 0)
		across = {-across.x, -across.y};

	const std::vector<double> read = GreyLine(grey, start, along, int(length) + 1);
	const auto [darkest, lightest] = std::minmax_element(read.begin(), read.end());
	if (*darkest < 0 || *lightest - *darkest < kLeastBarContrast)
		return std::nullopt;
	const double threshold = (*darkest + *lightest) / 2;
	// Two samples in the narrowest bar or space see every one of them: the cost follows the modules, not the pixels.
	std::size_t narrowest = read.size(), run = 1;
	for (std::size_t i = 1; i < read.size(); ++i, ++run)
		if ((read[i] < threshold) != (read[i - 1] < threshold))
			narrowest = std::min(narrowest, run), run = 0;
	const std::size_t spacing = std::max<std::size_t>(narrowest / 2, 1);
	Pattern pattern;
	pattern.spacing = double(spacing);
	for (std::size_t i = 0; i < read.size(); i += spacing)
		pattern.levels.push_back(read[i]);

	const Ends ends = Walked(grey, start, along, across, pattern);
	auto corner = [&](MarkedPoint p, const Row& row) {
		return Step{p.x + across.x * row.offset + along.x * row.shift,
					p.y + across.y * row.offset + along.y * row.shift};
	};
	return std::array{corner(start, ends.firstStart), corner(end, ends.firstEnd), corner(end, ends.lastEnd),
					  corner(start, ends.lastStart)};
}

} // namespace vestrel
