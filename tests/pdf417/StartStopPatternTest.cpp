#include "Pdf417TestImage.h"
#include "ZintSymbol.h"

#include "pdf417/SeedMask.h"
#include "pdf417/StdDataObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using vestrel::pdf417::CStdDataObject;
using vestrel::pdf417::Point;
using vestrel::pdf417::Region;

namespace {

std::vector<Region> Regions(CStdDataObject& data, const ZXing::BitMatrix& m)
{
	data.ImportBitmap(m);
	std::vector<Region> regions;
	data.FindRegions(vestrel::pdf417::g_seedMask, regions);
	return regions;
}

/// The region whose corners enclose the given pixel (symbols hold other thick blobs too).
Region RegionAround(const std::vector<Region>& regions, pdf417_test::Corner p)
{
	for (const Region& r : regions) {
		const auto [minX, maxX] = std::minmax({r.pt1.x, r.pt2.x, r.pt3.x, r.pt4.x});
		const auto [minY, maxY] = std::minmax({r.pt1.y, r.pt2.y, r.pt3.y, r.pt4.y});
		if (minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY)
			return r;
	}
	ADD_FAILURE() << "no region around " << p.x << "," << p.y;
	return {};
}

/// Centres of the start and stop patterns' wide bars of a rendered symbol, turned like the picture.
struct Bars
{
	pdf417_test::Corner start;
	pdf417_test::Corner stop;
};

Bars BarCentres(const pdf417_test::Modules& modules, const pdf417_test::Rendering& how)
{
	const int columns = static_cast<int>(modules.front().size());
	const int rows = static_cast<int>(modules.size());
	const int width = columns * how.moduleWidth + 2 * how.quiet;
	const int height = rows * how.rowHeight + 2 * how.quiet;
	const int y = how.quiet + rows * how.rowHeight / 2;
	const pdf417_test::Corner start{how.quiet + 4 * how.moduleWidth, y};
	const pdf417_test::Corner stop{how.quiet + (columns - 18) * how.moduleWidth + 3 * how.moduleWidth, y};
	return {pdf417_test::TurnPoint(start, width, height, how.quarterTurns),
			pdf417_test::TurnPoint(stop, width, height, how.quarterTurns)};
}

bool SameCorners(const Region& a, const Region& b)
{
	return a.pt1 == b.pt1 && a.pt2 == b.pt2 && a.pt3 == b.pt3 && a.pt4 == b.pt4;
}

TEST(PatternTests, UprightBarsPassTheirOwnTestOnlyAndKeepTheirCorners)
{
	const auto modules = pdf417_test::ZintModules({"-d", "PATTERN TEST", "--cols=3"});
	const pdf417_test::Rendering how{2, 6, 4, 0};
	CStdDataObject data;
	const auto regions = Regions(data, pdf417_test::Render(modules, how));
	const Bars bars = BarCentres(modules, how);
	const Region start = RegionAround(regions, bars.start);
	const Region stop = RegionAround(regions, bars.stop);

	Region r = start;
	EXPECT_TRUE(data.TestStartPattern(r));
	EXPECT_TRUE(SameCorners(r, start));
	r = start;
	EXPECT_FALSE(data.TestStopPattern(r)); // 1 module where the stop pattern has 3
	EXPECT_TRUE(SameCorners(r, start));

	r = stop;
	EXPECT_FALSE(data.TestStartPattern(r)); // 3 modules where the start pattern has 1
	EXPECT_TRUE(SameCorners(r, stop));
	EXPECT_TRUE(data.TestStopPattern(r));
	EXPECT_TRUE(SameCorners(r, stop));
}

TEST(PatternTests, TurnedBarIsRelabelledToReadAlongItsPattern)
{
	// For each turn, which corner of the found blob each corner of the relabelled bar is.
	using Corner = Point Region::*;
	const struct
	{
		int quarterTurns; ///< clockwise
		Corner pt1, pt2, pt3, pt4;
	} cases[] = {
		// A half turn reads the bar from its other side.
		{2, &Region::pt3, &Region::pt4, &Region::pt1, &Region::pt2},
		// A quarter turn puts the start bar on top, lying on its side.
		{1, &Region::pt2, &Region::pt3, &Region::pt4, &Region::pt1},
	};
	const auto modules = pdf417_test::ZintModules({"-d", "PATTERN TEST", "--cols=3"});
	for (const auto& c : cases) {
		SCOPED_TRACE(c.quarterTurns);
		const pdf417_test::Rendering how{2, 6, 4, c.quarterTurns};
		CStdDataObject data;
		const auto regions = Regions(data, pdf417_test::Render(modules, how));
		Region start = RegionAround(regions, BarCentres(modules, how).start);
		const Region found = start;
		ASSERT_TRUE(data.TestStartPattern(start));
		EXPECT_EQ(start.pt1, found.*c.pt1);
		EXPECT_EQ(start.pt2, found.*c.pt2);
		EXPECT_EQ(start.pt3, found.*c.pt3);
		EXPECT_EQ(start.pt4, found.*c.pt4);
	}
}

/// A start pattern whose wide bar is `barWidth` pixels wide and 430 tall, followed by one more bar.
/// Runs are recorded modulo 256, so the thin elements are sized to the recorded width of the wide bar:
/// 388 pixels are recorded as 132.
ZXing::BitMatrix WideStartPattern(int barWidth)
{
	ZXing::BitMatrix m(barWidth + 6 * 17 + 50 + 20 + 80, 440);
	int x = 8;
	const int widths[] = {barWidth, 17, 17, 17, 17, 17, 17, 50, 20};
	bool black = true;
	for (const int w : widths) {
		if (black)
			pdf417_test::FillRect(m, x, 8, x + w - 1, 437);
		x += w;
		black = !black;
	}
	return m;
}

TEST(PatternTests, ScanLinesLongerThanTheRunListFailAtOnce)
{
	// The scan offset is 18/7 of the bar's width: 997 pixels for 388, 1000 for 389.
	{
		CStdDataObject data;
		auto regions = Regions(data, WideStartPattern(388));
		ASSERT_FALSE(regions.empty());
		EXPECT_TRUE(data.TestStartPattern(regions[0]));
	}
	{
		CStdDataObject data;
		auto regions = Regions(data, WideStartPattern(389));
		ASSERT_FALSE(regions.empty());
		EXPECT_FALSE(data.TestStartPattern(regions[0]));
	}
}

} // namespace
