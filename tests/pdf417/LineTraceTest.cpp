/*
 * Tests the ways of walking along a line through a picture and of measuring the black and white
 * runs on it. TraceLine lists the pixels between two integer points, StepLine visits the pixels
 * nearest to a line between fractional points until it leaves the picture, and TraceRuns turns the
 * pixels of a line into run lengths. TraceLine is checked first against fixed lists and general
 * rules, and then serves as the reference that TraceRuns is compared with.
 */
#include "Pdf417TestImage.h"
#include "TraceRuns.h"

#include "pdf417/LineTrace.h"
#include "pdf417/StdDataObject.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using pdf417_test::TraceRuns;
using vestrel::pdf417::CStdDataObject;
using vestrel::pdf417::Point;
using vestrel::pdf417::TraceLine;

namespace {

struct LineCase
{
	Point from;
	Point to;
	std::vector<Point> pixels;
};

TEST(TraceLine, VisitsTheBresenhamPixels)
{
	const LineCase cases[] = {
		{{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
		{{5, 2}, {0, 0}, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
		{{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
		{{3, 3}, {0, 0}, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}}, // a tie is x-major
		{{4, 1}, {4, 1}, {{4, 1}}},                         // one pixel
		{{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}}, // vertical
	};
	for (const LineCase& c : cases) {
		std::vector<Point> points;
		const int n = TraceLine(c.from.x, c.from.y, c.to.x, c.to.y, points);
		// The return value counts steps, not pixels: six pixels give 5, and a line of one pixel
		// gives 0.
		EXPECT_EQ(n, static_cast<int>(c.pixels.size()) - 1);
		EXPECT_EQ(points, c.pixels) << "line (" << c.from.x << "," << c.from.y << ")->(" << c.to.x << "," << c.to.y
									<< ")";
	}
}

TEST(TraceLine, EveryLineIsConnectedAndEndsAtItsEnd)
{
	// The fixed seed makes each run test the same 2000 lines, so a failure can be repeated.
	std::mt19937 random(17);
	std::uniform_int_distribution<int> coordinate(-300, 300);
	for (int trial = 0; trial < 2000; ++trial) {
		const Point a{coordinate(random), coordinate(random)};
		const Point b{coordinate(random), coordinate(random)};
		std::vector<Point> points;
		const int n = TraceLine(a.x, a.y, b.x, b.y, points);
		// Each step moves one pixel along the longer axis, so (0,0) to (5,2) takes 5 steps however
		// far the other axis goes.
		ASSERT_EQ(n, std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)));
		ASSERT_EQ(points.size(), static_cast<std::size_t>(n) + 1);
		ASSERT_EQ(points.front(), a);
		ASSERT_EQ(points.back(), b);
		// The callers size their lists by the Euclidean length; that must always be enough.
		ASSERT_LE(points.size(), static_cast<std::size_t>(std::hypot(b.x - a.x, b.y - a.y) + 1.5));
		for (std::size_t i = 1; i < points.size(); ++i) {
			ASSERT_LE(std::abs(points[i].x - points[i - 1].x), 1);
			ASSERT_LE(std::abs(points[i].y - points[i - 1].y), 1);
			ASSERT_GE(points[i].x, std::min(a.x, b.x));
			ASSERT_LE(points[i].x, std::max(a.x, b.x));
			ASSERT_GE(points[i].y, std::min(a.y, b.y));
			ASSERT_LE(points[i].y, std::max(a.y, b.y));
		}
	}
}

// The number of steps is the longer axis distance rounded to a whole number: 2.5 gives 3 steps of
// 5/6 pixel. It is returned even if the border cuts the walk short, as in (3,2) to (9,2), which
// returns 6 after visiting three pixels.
TEST(StepLine, VisitsTheNearestPixelsUntilTheBorder)
{
	struct Case
	{
		ZXing::PointF from, to;
		int steps;
		std::vector<Point> pixels;
	};
	// A picture of 6 × 4 pixels.
	const Case cases[] = {
		{{0, 0}, {4, 1}, 4, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
		{{4, 1}, {0, 0}, 4, {{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}}, // (2, 0.5) is pixel (2, 1), unlike Bresenham's
		{{0.4, 0.6}, {3.4, 0.6}, 3, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
		{{0, 0}, {2.5, 0}, 3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, // steps of 5/6 pixel
		{{3, 2}, {9, 2}, 6, {{3, 2}, {4, 2}, {5, 2}}},           // stops at the border
		{{1, 3}, {-2, 0}, 3, {{1, 3}, {0, 2}}},
		{{-0.4, 1}, {1.6, 1}, 2, {{0, 1}, {1, 1}, {2, 1}}},
		{{-0.5, 1}, {3, 1}, 4, {}}, // starts outside: a half rounds away from zero
		{{2, 2}, {2, 2}, 0, {}},    // no steps, no pixels
	};
	for (const Case& c : cases) {
		std::vector<Point> points;
		const int steps = vestrel::pdf417::StepLine(c.from, c.to, 6, 4, [&](int x, int y) {
			points.push_back({x, y});
			// Always true, so that nothing but the border ends a line early.
			return true;
		});
		EXPECT_EQ(steps, c.steps);
		EXPECT_EQ(points, c.pixels) << "line (" << c.from.x << "," << c.from.y << ")->(" << c.to.x << "," << c.to.y
									<< ")";
	}
}

CStdDataObject RowImage(const std::vector<int>& pixels)
{
	ZXing::BitMatrix m(static_cast<int>(pixels.size()), 1);
	for (std::size_t x = 0; x < pixels.size(); ++x)
		if (pixels[x])
			m.set(static_cast<int>(x), 0);
	CStdDataObject data;
	data.ImportBitmap(m);
	return data;
}

TEST(TraceRuns, WritesAlternatingRunsStartingWithBlack)
{
	struct Case
	{
		std::vector<int> pixels;
		std::vector<unsigned char> runs; // the terminating 0 included
	};
	const Case cases[] = {
		{{0, 0, 1, 1, 1, 0}, {0, 2, 3, 1, 0}},
		{{1, 0, 0, 1}, {1, 2, 1, 0}},
		{{1}, {1, 0}},
		{{0}, {0, 1, 0}},
	};
	for (const Case& c : cases) {
		const CStdDataObject data = RowImage(c.pixels);
		// The worst case is one run per pixel, plus a leading 0 for a white start and the
		// terminating 0. The filler 0xEE shows whether that last 0 was really written.
		std::vector<unsigned char> runs(c.pixels.size() + 2, 0xEE);
		const int last = static_cast<int>(c.pixels.size()) - 1;
		const int r = TraceRuns(data, 0, 0, last, 0, runs);
		// The result counts the runs without the terminator: 0, 2, 3, 1 gives 4.
		EXPECT_EQ(r, static_cast<int>(c.runs.size()) - 1);
		runs.resize(c.runs.size());
		EXPECT_EQ(runs, c.runs);
	}
}

TEST(TraceRuns, RecordsLongRunsModulo256)
{
	std::vector<int> pixels(300, 1);
	pixels.resize(300 + 256, 0);
	pixels.push_back(1);
	const CStdDataObject data = RowImage(pixels);
	std::vector<unsigned char> runs(8);
	const int r = TraceRuns(data, 0, 0, static_cast<int>(pixels.size()) - 1, 0, runs);
	// A run of 256 is stored as 0, just like the terminator, so a reader of the list must go by
	// the returned count and not stop at the first 0.
	ASSERT_EQ(r, 3);
	EXPECT_EQ(runs[0], 300 - 256);
	EXPECT_EQ(runs[1], 0); // 256 white pixels
	EXPECT_EQ(runs[2], 1);
	EXPECT_EQ(runs[3], 0);
}

TEST(TraceRuns, StopsAtTheEndOfASmallList)
{
	const CStdDataObject data = RowImage({1, 0, 1, 0, 1, 0, 1, 0});
	std::vector<unsigned char> runs(5, 0xEE);
	runs.push_back(0xAA); // a guard just past the list the function is given
	// The line has eight runs but the list five places, so four runs are kept and the fifth place
	// takes the terminator.
	const int r = TraceRuns(data, 0, 0, 7, 0, std::span(runs).first(5));
	EXPECT_EQ(r, 4);
	EXPECT_EQ(runs[4], 0);
	EXPECT_EQ(runs[5], 0xAA);
	// An empty list has no room even for the terminator, and the result is 0.
	EXPECT_EQ(TraceRuns(data, 0, 0, 7, 0, std::span(runs).first(0)), 0);
}

/// The runs TraceRuns must give for a line: counted pixel by pixel along TraceLine.
std::vector<unsigned char> RunsAlong(const ZXing::BitMatrix& m, int x0, int y0, int x1, int y1)
{
	std::vector<Point> points;
	TraceLine(x0, y0, x1, y1, points);
	std::vector<unsigned char> expected;
	bool black = true;
	int length = 0;
	for (const Point& p : points) {
		if (m.get(p.x, p.y) == black) {
			++length;
			continue;
		}
		// A line that starts on white comes here at its first pixel with length 0, which yields
		// the leading empty black run. The cast wraps long runs modulo 256, as TraceRuns does.
		expected.push_back(static_cast<unsigned char>(length));
		black = !black;
		length = 1;
	}
	expected.push_back(static_cast<unsigned char>(length));
	return expected;
}

TEST(TraceRuns, FollowsTheSamePixelsAsTraceLine)
{
	// A checkerboard of 3 × 3 cells and rows of random runs up to 300 pixels long (rows are measured a
	// word at a time): any wrong pixel shows up as a different run pattern.
	ZXing::BitMatrix m(700, 40);
	std::mt19937 random(5);
	for (int y = 0; y < 20; ++y)
		for (int x = 0; x < 700; ++x)
			if ((x / 3 + y / 3) % 2)
				m.set(x, y);
	std::uniform_int_distribution<int> runLength(1, 40), longRun(1, 300);
	for (int y = 20; y < 40; ++y) {
		bool black = y % 2 == 0;
		for (int x = 0; x < 700;) {
			const int n = y % 3 == 0 ? longRun(random) : runLength(random);
			for (int k = 0; k < n && x < 700; ++k, ++x)
				if (black)
					m.set(x, y);
			black = !black;
		}
	}
	CStdDataObject data;
	data.ImportBitmap(m);
	std::uniform_int_distribution<int> column(0, 699), row(0, 39);
	for (int trial = 0; trial < 3000; ++trial) {
		const int x0 = column(random), y0 = row(random), x1 = column(random);
		const int y1 = trial % 2 ? y0 : row(random); // every other line is a row, in either direction
		// A line here has at most 700 pixels, so 702 places would do for the runs, a leading 0 and
		// the terminator.
		std::vector<unsigned char> runs(710);
		const int r = TraceRuns(data, x0, y0, x1, y1, runs);
		// Cuts off the terminator, which RunsAlong does not write.
		runs.resize(static_cast<std::size_t>(r));
		ASSERT_EQ(runs, RunsAlong(m, x0, y0, x1, y1)) << x0 << "," << y0 << " -> " << x1 << "," << y1;
	}
}

} // namespace
