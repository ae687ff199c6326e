#pragma once
// Grey levels along a straight line of a picture, for measuring a symbol that was found.

#include "GrayImage.h"
#include "MarkedPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vestrel {

/// The least span of grey levels along a line that can be bars and spaces rather than paper and noise.
inline constexpr double kLeastBarContrast = 24;

/// A direction or offset in the picture's pixels (row 0 at the top).
struct Step
{
	double x = 0;
	double y = 0;
};

/// The grey level at a pixel index position, blended from the four pixels around it; -1 outside the picture.
inline double GreyAt(GrayImage grey, double x, double y)
{
	if (!grey.data || !(x >= 0) || !(y >= 0) || x > double(grey.width - 1) || y > double(grey.height - 1))
		return -1;
	const uint32_t x0 = uint32_t(x), y0 = uint32_t(y);
	const uint32_t x1 = std::min(x0 + 1, grey.width - 1), y1 = std::min(y0 + 1, grey.height - 1);
	const double fx = x - x0, fy = y - y0;
	auto at = [&](uint32_t px, uint32_t py) { return double(grey.data[std::size_t{py} * grey.width + px]); };
	const double top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
	const double bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
	return top + (bottom - top) * fy;
}

/// `count` grey levels one pixel apart from `from` along the unit direction `along`.
inline std::vector<double> GreyLine(GrayImage grey, MarkedPoint from, Step along, int count)
{
	std::vector<double> levels(std::size_t(std::max(count, 0)));
	for (int i = 0; i < count; ++i)
		levels[std::size_t(i)] = GreyAt(grey, from.x + along.x * i, from.y + along.y * i);
	return levels;
}

} // namespace vestrel
