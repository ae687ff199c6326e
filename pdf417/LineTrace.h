#pragma once
// The two ways a scan line visits pixels: Bresenham between whole pixels (the first reading's rows and
// pattern tests) and rounded steps between fractional positions (the tolerant second reading). They
// visit different pixels, so each reading keeps its own; RunWalker.h turns either into runs.

#include "pdf417/Region.h"

#include <ZXing/Point.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vestrel::pdf417 {

/// Visits the pixels of the line from (x0, y0) to (x1, y1), both ends included, in Bresenham order;
/// `visit(x, y)` returns false to stop early. Returns max(|x1 - x0|, |y1 - y0|).
template <class Visit>
int WalkLine(int x0, int y0, int x1, int y1, Visit&& visit)
{
	const int dx = std::abs(x1 - x0);
	const int dy = std::abs(y1 - y0);
	const int sx = x1 > x0 ? 1 : -1;
	const int sy = y1 > y0 ? 1 : -1;
	int x = x0;
	int y = y0;
	if (!visit(x, y))
		return dy > dx ? dy : dx;
	if (dy > dx) {
		int error = 2 * dx - dy;
		while (y != y1) {
			y += sy;
			if (error < 0) {
				error += 2 * dx;
			} else {
				x += sx;
				error += 2 * (dx - dy);
			}
			if (!visit(x, y))
				break;
		}
		return dy;
	}
	int error = 2 * dy - dx;
	while (x != x1) {
		x += sx;
		if (error < 0) {
			error += 2 * dy;
		} else {
			y += sy;
			error += 2 * (dy - dx);
		}
		if (!visit(x, y))
			break;
	}
	return dx;
}

/// std::lround without the library call, the same for every value a pixel coordinate takes (well inside ±2^52):
/// truncation and the exact remainder decide, halves going away from zero.
inline long RoundHalfAway(double v)
{
	long t = static_cast<long>(v);
	const double rest = v - static_cast<double>(t);
	if (rest >= 0.5)
		++t;
	else if (rest <= -0.5)
		--t;
	return t;
}

/// Visits the pixels nearest to evenly spaced points from `from` to `to`, one step of at most a pixel in
/// x and y apart, both ends included, until the first point outside a width × height picture: the
/// tolerant reading's lines run between measured (fractional) positions and towards the border.
/// `visit(x, y)` returns false to stop early. Returns the number of steps, ceil(max(|dx|, |dy|)); a
/// line of no steps visits nothing.
template <class Visit>
int StepLine(ZXing::PointF from, ZXing::PointF to, int width, int height, Visit&& visit)
{
	const ZXing::PointF delta = to - from;
	const int steps = static_cast<int>(std::ceil(std::max(std::abs(delta.x), std::abs(delta.y))));
	if (steps <= 0)
		return steps;
	for (int k = 0; k <= steps; ++k) {
		const int x = static_cast<int>(RoundHalfAway(from.x + delta.x * k / steps));
		const int y = static_cast<int>(RoundHalfAway(from.y + delta.y * k / steps));
		if (x < 0 || y < 0 || x >= width || y >= height || !visit(x, y))
			break;
	}
	return steps;
}

/// Lists the pixels of a line (replacing the contents of `points`); returns the index of the last one.
int TraceLine(int x0, int y0, int x1, int y1, std::vector<Point>& points);

} // namespace vestrel::pdf417
