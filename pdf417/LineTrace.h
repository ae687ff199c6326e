#pragma once
// Integer line rasterising shared by the row sampler and the pattern tests.

#include "pdf417/Region.h"
#include "pdf417/RowScan.h"

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace pdf417 {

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

/// Walks the line over a byte image (non-zero = black) and hands each run length to `onRun` as soon as
/// the run ends: first a black run (0 when the first pixel is white), then white and black in turn, the
/// last open run at the end of the line. `onRun(length)` returns false to stop the walk. Lengths are
/// whole counts; callers that store runs as bytes keep them modulo 256.
template <class OnRun>
void ForEachRun(const unsigned char* image, std::size_t stride, int x0, int y0, int x1, int y1, OnRun&& onRun)
{
	if (y0 == y1) {
		// A row: the same pixels in the same order as the general walk, measured a word at a time.
		const unsigned char* row = image + static_cast<std::size_t>(y0) * stride;
		const int dir = x1 >= x0 ? 1 : -1;
		bool black = row[x0] != 0;
		if (!black && !onRun(0u))
			return;
		for (int x = x0;;) {
			const int length = SameColourRun(row, x, x1, dir, black);
			x += dir * length;
			const bool ended = dir > 0 ? x > x1 : x < x1;
			if (!onRun(static_cast<unsigned int>(length)) || ended)
				return;
			black = !black;
		}
	}

	bool black = true;
	unsigned int length = 0;
	bool walking = true;
	bool first = true;
	WalkLine(x0, y0, x1, y1, [&](int x, int y) {
		const bool pixel = image[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] != 0;
		if (first) {
			first = false;
			black = pixel;
			length = 1;
			return walking = pixel ? true : onRun(0u);
		}
		if (pixel == black) {
			++length;
			return true;
		}
		const unsigned int ended = length;
		black = pixel;
		length = 1;
		return walking = onRun(ended);
	});
	if (walking)
		onRun(length);
}

/// Lists the pixels of a line (replacing the contents of `points`); returns the index of the last one.
int TraceLine(int x0, int y0, int x1, int y1, std::vector<Point>& points);

} // namespace pdf417
