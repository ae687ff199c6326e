#pragma once
// The one place a scan line's pixels become alternating black and white runs, whichever rasterisation
// (LineTrace.h) visits them.

#include "pdf417/LineTrace.h"
#include "pdf417/RowScan.h"

#include <cstddef>

namespace vestrel::pdf417 {

/// Hands the runs of the pixels a walk visits over a byte image (non-zero = black) to `onRun(length)` as
/// soon as each ends: first a black run (0 when the first pixel is white), then white and black in turn,
/// the last open run when the walk ends. `onRun` returns false to stop: the walk is told to stop and
/// nothing more is handed on. A walk of no pixels hands on nothing. `walk(visit)` calls `visit(x, y)`
/// for each pixel in order and stops when it returns false. Lengths are whole counts; callers that store
/// runs as bytes keep them modulo 256.
template <class Walk, class OnRun>
void WalkRuns(const unsigned char* image, std::size_t stride, Walk&& walk, OnRun&& onRun)
{
	// Runs start black, so a white first pixel ends an empty black run: the leading 0 needs no case of its own.
	bool black = true;
	unsigned int length = 0;
	walk([&](int x, int y) {
		const bool pixel = image[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] != 0;
		// Runs span several pixels, so most pixels carry on the current one; the hint keeps that path straight.
		if (pixel == black) [[likely]] {
			++length;
			return true;
		}
		const unsigned int ended = length;
		black = pixel;
		length = 1;
		if (onRun(ended))
			return true;
		length = 0; // stopped: no open run is left to hand on
		return false;
	});
	if (length > 0)
		onRun(length);
}

/// The runs of the Bresenham line from (x0, y0) to (x1, y1), both ends inside the image, as WalkRuns
/// hands them on: the first reading's row sampling and pattern tests measure every line this way.
template <class OnRun>
void ForEachRun(const unsigned char* image, std::size_t stride, int x0, int y0, int x1, int y1, OnRun&& onRun)
{
	if (y0 == y1) {
		// A row, the hot case: the same runs as the general walk, measured a word at a time.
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
	WalkRuns(
		image, stride, [&](auto&& visit) { WalkLine(x0, y0, x1, y1, visit); }, onRun);
}

} // namespace vestrel::pdf417
