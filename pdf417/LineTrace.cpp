/*
 * Records the pixels WalkLine visits; the visitor never stops it early, so the returned distance
 * is also the last index.
 */
#include "pdf417/LineTrace.h"

namespace vestrel::pdf417 {

int TraceLine(int x0, int y0, int x1, int y1, std::vector<Point>& points)
{
	points.clear();
	return WalkLine(x0, y0, x1, y1, [&](int x, int y) {
		points.push_back({x, y});
		return true;
	});
}

} // namespace vestrel::pdf417
