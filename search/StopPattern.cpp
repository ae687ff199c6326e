#include "StopPattern.h"

#include <algorithm>
#include <cmath>

namespace vestrel {

namespace {

// The stop pattern after its wide bar of 7 modules: space 1, bar 1, space 3, bar 1, space 1, bar 1, space 2, bar 1.
constexpr int kRuns = 8;
constexpr double kWideBar = 7;
constexpr double kRest = 11;

/// How far past `edge` (the wide bar's last dark pixel, give or take one) the stop pattern ends along `along`, in
/// pixels; none when the line does not show the pattern. `light` looks for light bars on a dark ground.
std::optional<double> PatternEnd(GrayImage grey, MarkedPoint edge, Step along, double symbolWidth, bool light)
{
	const int back = int(symbolWidth / 2), ahead = int(symbolWidth / 4) + 2;
	const MarkedPoint from{float(edge.x - along.x * back), float(edge.y - along.y * back)};
	const std::vector<double> levels = GreyLine(grey, from, along, back + ahead + 1);
	double darkest = 255, lightest = 0;
	for (double level : levels)
		if (level >= 0)
			darkest = std::min(darkest, level), lightest = std::max(lightest, level);
	if (lightest - darkest < kLeastBarContrast)
		return std::nullopt;
	const double threshold = (darkest + lightest) / 2;
	// Beyond the picture is the ground: a symbol drawn without a quiet zone ends at the picture's edge.
	auto dark = [&](int i) {
		return i >= 0 && i < int(levels.size()) && levels[std::size_t(i)] >= 0 &&
			   (levels[std::size_t(i)] < threshold) != light;
	};
	int i = back;
	if (!dark(i) && dark(i - 1))
		--i;
	while (dark(i + 1))
		++i;
	if (!dark(i))
		return std::nullopt;
	int wide = 0;
	while (dark(i - wide))
		++wide;
	const double module = wide / kWideBar;
	std::array<int, kRuns> runs{};
	int at = i + 1;
	for (int r = 0; r < kRuns; ++r) {
		const bool bar = r % 2 == 1;
		while (at < int(levels.size()) && dark(at) == bar && runs[std::size_t(r)] <= 4 * module + 1)
			++runs[std::size_t(r)], ++at;
		if (runs[std::size_t(r)] == 0 || runs[std::size_t(r)] > 4 * module + 1)
			return std::nullopt;
	}
	const int rest = at - 1 - i;
	// The three-module space is the widest of the pattern's spaces.
	const bool widest = runs[2] >= runs[0] && runs[2] >= runs[4] && runs[2] >= runs[6];
	if (!widest || std::abs(rest - kRest * module) > 0.25 * kRest * module + 1)
		return std::nullopt;
	return double(at - 1 - back);
}

} // namespace

std::optional<std::array<Step, 4>> ToStopPatternEnd(const std::vector<MarkedPoint>& corners, GrayImage grey)
{
	if (corners.size() != 4)
		return std::nullopt;
	const Step reading{corners[1].x - corners[0].x + corners[2].x - corners[3].x,
					   corners[1].y - corners[0].y + corners[2].y - corners[3].y};
	const double length = std::hypot(reading.x, reading.y);
	if (!(length >= 2))
		return std::nullopt;
	const Step along{reading.x / length, reading.y / length};
	const double width = length / 2;
	auto endsSeen = [&](bool light) {
		std::vector<double> ends;
		for (double t : {0.25, 0.5, 0.75}) {
			const MarkedPoint edge{float(corners[1].x + (corners[2].x - corners[1].x) * t),
								   float(corners[1].y + (corners[2].y - corners[1].y) * t)};
			if (const std::optional<double> end = PatternEnd(grey, edge, along, width, light))
				ends.push_back(*end);
		}
		return ends;
	};
	// Dark bars; light ones where an attempt read the picture inverted.
	std::vector<double> ends = endsSeen(false);
	if (ends.size() < 2)
		ends = endsSeen(true);
	// Two lines of three agreeing, so that a smudge on one does not move the corners.
	if (ends.size() < 2)
		return std::nullopt;
	std::sort(ends.begin(), ends.end());
	const double end = ends[ends.size() / 2];
	if (ends.back() - ends.front() > 2 + 0.1 * width)
		return std::nullopt;
	auto moved = [&](MarkedPoint p) { return Step{p.x + along.x * end, p.y + along.y * end}; };
	return std::array{Step{corners[0].x, corners[0].y}, moved(corners[1]), moved(corners[2]),
					  Step{corners[3].x, corners[3].y}};
}

} // namespace vestrel
