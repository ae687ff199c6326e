#include "BarsHeight.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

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
constexpr double kContrast = 24;

/// The read row, dark and light, sampled `spacing` pixels apart.
struct Pattern
{
	std::vector<bool> dark;
	double threshold = 0;
	double spacing = 1;
};

/// A stretch of the line's samples [from, to).
struct Part
{
	std::size_t from = 0;
	std::size_t to = 0;
};

double Agreement(const std::vector<double>& levels, const Pattern& pattern, Part part)
{
	std::size_t same = 0;
	for (std::size_t i = part.from; i < part.to; ++i)
		same += levels[i] >= 0 && (levels[i] < pattern.threshold) == pattern.dark[i];
	return part.to > part.from ? double(same) / double(part.to - part.from) : 0;
}

/// How much of `part` of the line from `start` agrees with the read row, when every one of `checks` agrees with it
/// at least as `least` says; -1 when one does not.
double Matching(GrayImage grey, MarkedPoint start, Step along, const Pattern& pattern, Part part,
				std::initializer_list<std::pair<Part, double>> checks)
{
	const Step apart{along.x * pattern.spacing, along.y * pattern.spacing};
	const std::vector<double> levels = GreyLine(grey, start, apart, int(pattern.dark.size()));
	for (const auto& [check, least] : checks)
		if (Agreement(levels, pattern, check) < least)
			return -1;
	return Agreement(levels, pattern, part);
}

/// How far the bars go on from the read row toward `side`, in rows, and how far along the line they have moved then.
struct Reach
{
	double rows = 0;
	double shift = 0;
};

/// From `reach` on, as long as the line moved on shows the read row's bars: every one of `checks` as it says, and
/// `part` best of the line moved half a pixel either way, which follows bars that lean by up to about 26°.
Reach Reaching(GrayImage grey, MarkedPoint start, Step along, Step side, const Pattern& pattern, Reach reach, Part part,
			   std::initializer_list<std::pair<Part, double>> checks)
{
	auto matching = [&](double rows, double shift) {
		const MarkedPoint from{float(start.x + side.x * rows + along.x * shift),
							   float(start.y + side.y * rows + along.y * shift)};
		return Matching(grey, from, along, pattern, part, checks);
	};
	const double most = double(grey.width) + double(grey.height);
	for (double rows = reach.rows + 1; rows <= most; ++rows) {
		// The line moved half a pixel either way only when the bars have moved away from it.
		double best = matching(rows, reach.shift), bestShift = reach.shift;
		if (best < 0)
			for (double shift : {reach.shift - 0.5, reach.shift + 0.5})
				if (const double m = matching(rows, shift); m > best)
					best = m, bestShift = shift;
		if (best < 0)
			break;
		reach = {rows, bestShift};
	}
	// A line read between two rows of pixels reaches the last row of the bars half a step on.
	if (matching(reach.rows + 0.5, reach.shift) >= 0)
		reach.rows += 0.5;
	return reach;
}

/// How far the start and the end of the line reach toward `side`.
std::pair<Reach, Reach> Reaches(GrayImage grey, MarkedPoint start, Step along, Step side, const Pattern& pattern)
{
	const std::size_t count = pattern.dark.size();
	const std::size_t end = std::min(std::max<std::size_t>(std::size_t(double(count) / kEndShare), 8), count);
	const Part whole{0, count}, first{0, end}, last{count - end, count};
	const Reach both = Reaching(grey, start, along, side, pattern, {}, whole,
								{{whole, kAgreeing}, {first, kEndAgreeing}, {last, kEndAgreeing}});
	return {Reaching(grey, start, along, side, pattern, both, first, {{first, kEndAgreeing}}),
			Reaching(grey, start, along, side, pattern, both, last, {{last, kEndAgreeing}})};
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
	if (*darkest < 0 || *lightest - *darkest < kContrast)
		return std::nullopt;
	Pattern pattern;
	pattern.threshold = (*darkest + *lightest) / 2;
	// Two samples in the narrowest bar or space see every one of them: the cost follows the modules, not the pixels.
	std::size_t narrowest = read.size(), run = 1;
	for (std::size_t i = 1; i < read.size(); ++i, ++run)
		if ((read[i] < pattern.threshold) != (read[i - 1] < pattern.threshold))
			narrowest = std::min(narrowest, run), run = 0;
	const std::size_t spacing = std::max<std::size_t>(narrowest / 2, 1);
	pattern.spacing = double(spacing);
	for (std::size_t i = 0; i < read.size(); i += spacing)
		pattern.dark.push_back(read[i] < pattern.threshold);

	const auto [firstStart, firstEnd] = Reaches(grey, start, along, {-across.x, -across.y}, pattern);
	const auto [lastStart, lastEnd] = Reaches(grey, start, along, across, pattern);
	if (firstStart.rows + firstEnd.rows + lastStart.rows + lastEnd.rows <= 0)
		return std::nullopt;
	auto corner = [&](MarkedPoint p, const Reach& reach, double side) {
		return Step{p.x + across.x * side * reach.rows + along.x * reach.shift,
					p.y + across.y * side * reach.rows + along.y * reach.shift};
	};
	return std::array{corner(start, firstStart, -1), corner(end, firstEnd, -1), corner(end, lastEnd, 1),
					  corner(start, lastStart, 1)};
}

} // namespace vestrel
