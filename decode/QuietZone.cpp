#include "QuietZone.h"

#include "GreyLine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vestrel {

namespace {

// Of the rows along the outermost bar, the share that may show ink beside it: a true quiet zone may hold a speck
// or a blurred edge of text, a line that left the symbol through its edge has bars there on nearly every row.
constexpr double kMostIntruded = 0.2;

/// How the line's grey levels split into dark and light, and the narrowest element's width.
struct LineLevels
{
	double middle = 0;
	double contrast = 0;
	double narrow = 1;
};

LineLevels Measure(const std::vector<double>& levels)
{
	LineLevels line;
	const auto [darkest, lightest] = std::minmax_element(levels.begin(), levels.end());
	line.middle = (*darkest + *lightest) / 2;
	line.contrast = *lightest - *darkest;
	std::vector<int> runs;
	int run = 1;
	for (std::size_t i = 1; i < levels.size(); ++i, ++run)
		if ((levels[i] < line.middle) != (levels[i - 1] < line.middle)) {
			runs.push_back(run);
			run = 0;
		}
	if (!runs.empty()) {
		// A quarter of the elements are narrower than this: a module, whichever symbology and blur.
		std::nth_element(runs.begin(), runs.begin() + std::ptrdiff_t(runs.size() / 4), runs.end());
		line.narrow = std::max(1, runs[runs.size() / 4]);
	}
	return line;
}

/// The share of the rows along the outermost bar at the end (`which`: 0 the start, 1 the end) that show ink
/// beside it, on one side (`side`: -1 or 1 across) of the line.
double QuietZoneIntrusion(GrayImage grey, MarkedPoint start, MarkedPoint end, int which, int side)
{
	const double length = std::hypot(end.x - start.x, end.y - start.y);
	if (!(length >= 8))
		return 0;
	const Step along{(end.x - start.x) / length, (end.y - start.y) / length};
	const Step across{-along.y, along.x};
	const std::vector<double> levels = GreyLine(grey, start, along, int(length) + 1);
	if (std::any_of(levels.begin(), levels.end(), [](double level) { return level < 0; }))
		return 0;
	const LineLevels line = Measure(levels);
	if (line.contrast < kLeastBarContrast)
		return 0;
	const double dark = line.middle - 0.1 * line.contrast;
	const MarkedPoint bar = which ? end : start;
	const Step out = which ? along : Step{-along.x, -along.y};
	const int reach = int(std::ceil(6 * line.narrow));
	// Along the outermost bar, which may lean: each step keeps to the darkest of three pixels side by side.
	double drift = 0;
	int rows = 0, intruded = 0;
	for (int step = 1; step <= reach; ++step) {
		const double ax = bar.x + across.x * side * step, ay = bar.y + across.y * side * step;
		double best = 1e9, bestShift = 0;
		for (const double shift : {0.0, -1.0, 1.0}) {
			const double level = GreyAt(grey, ax + out.x * (drift + shift), ay + out.y * (drift + shift));
			if (level >= 0 && level < best - 0.5)
				best = level, bestShift = shift;
		}
		if (best >= line.middle)
			break; // the bar ends here
		drift += bestShift;
		++rows;
		bool seen = false;
		for (double d = 1.5 * line.narrow; d <= 4 * line.narrow && !seen; d += 0.5) {
			const double level = GreyAt(grey, ax + out.x * (drift + d), ay + out.y * (drift + d));
			seen = level >= 0 && level < dark;
		}
		intruded += seen;
	}
	return rows ? double(intruded) / rows : 0;
}

} // namespace

bool QuietZonesHold(GrayImage grey, MarkedPoint start, MarkedPoint end)
{
	for (int which : {0, 1})
		for (int side : {-1, 1})
			if (QuietZoneIntrusion(grey, start, end, which, side) > kMostIntruded)
				return false;
	return true;
}

} // namespace vestrel
