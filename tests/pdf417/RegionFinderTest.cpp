#include "Pdf417TestImage.h"

#include "pdf417/SeedMask.h"
#include "pdf417/StdDataObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

using pdf417_test::FillRect;
using vestrel::pdf417::CStdDataObject;
using vestrel::pdf417::g_seedMask;
using vestrel::pdf417::Point;
using vestrel::pdf417::Region;

namespace {

std::vector<Region> Find(CStdDataObject& data)
{
	std::vector<Region> regions;
	data.FindRegions(g_seedMask, regions);
	return regions;
}

std::vector<unsigned char> Bytes(const CStdDataObject& data)
{
	const auto image = data.Image();
	return {image.begin(), image.end()};
}

std::vector<Point> Corners(const Region& r)
{
	return {r.pt1, r.pt2, r.pt3, r.pt4};
}

/// The fill written the plain recursive way, for small pictures only: the order it visits spans in
/// is the order the corner rules were written for.
struct ReferenceFinder
{
	std::vector<unsigned char> image;
	int width = 0;
	int height = 0;
	int left = 0, top = 0, right = 0, bottom = 0;

	unsigned char& At(int x, int y) { return image[static_cast<std::size_t>(y * width + x)]; }

	void Fill(int x, int y, Region& r)
	{
		At(x, y) = 0;
		int l = x, rt = x;
		while (l > 0 && At(l - 1, y))
			At(--l, y) = 0;
		while (rt + 1 < width && At(rt + 1, y))
			At(++rt, y) = 0;
		if (l < left)
			left = l;
		if (rt > right)
			right = rt;
		if (y < top)
			top = y;
		else if (y > bottom)
			bottom = y;
		if (l < r.pt1.x && (r.pt1.x - l >= 2 || y == r.pt1.y))
			r.pt1 = {l, y};
		if (std::abs(l - left) <= 1 && y < r.pt1.y)
			r.pt1 = {l, y};
		if (y < r.pt2.y)
			r.pt2 = {rt, y};
		if (std::abs(top - y) <= 1 && rt > r.pt2.x)
			r.pt2 = {rt, y};
		if (rt > r.pt3.x)
			r.pt3 = {rt, y};
		if (y > r.pt3.y && std::abs(rt - right) <= 1)
			r.pt3 = {rt, y};
		if (y > r.pt4.y)
			r.pt4 = {l, y};
		if (std::abs(bottom - y) <= 1 && l < r.pt4.x)
			r.pt4 = {l, y};
		if (y > 0)
			for (int c = l; c <= rt; ++c)
				if (At(c, y - 1))
					Fill(c, y - 1, r);
		if (y + 1 < height)
			for (int c = l; c <= rt; ++c)
				if (At(c, y + 1))
					Fill(c, y + 1, r);
	}

	std::vector<Region> Find()
	{
		std::vector<Region> out;
		for (int y = 0; y < height - 8; y += 8)
			for (int x = 0; x < width - 8; x += 8) {
				bool solid = true;
				for (const auto& o : g_seedMask)
					solid = solid && At(x + o.dx, y + o.dy);
				if (!solid)
					continue;
				left = right = x;
				top = bottom = y;
				Region r;
				r.pt1 = r.pt2 = r.pt3 = r.pt4 = {x, y};
				Fill(x, y, r);
				if (std::abs((r.pt2.x - r.pt1.x) - (r.pt3.x - r.pt4.x)) <= 80 &&
					std::abs((r.pt3.y - r.pt2.y) - (r.pt4.y - r.pt1.y)) <= 80)
					out.push_back(r);
			}
		return out;
	}
};

TEST(FindRegions, BarsGiveTheirCornersClockwiseFromTheLeftMost)
{
	const struct
	{
		const char* what;
		int width, height;
		std::function<void(ZXing::BitMatrix&)> draw;
		std::vector<std::vector<Point>> corners; ///< of each region found
	} cases[] = {
		{"an upright 20 × 100 rectangle",
		 80,
		 160,
		 [](ZXing::BitMatrix& m) { FillRect(m, 13, 21, 32, 120); },
		 {{{13, 21}, {32, 21}, {32, 120}, {13, 120}}}},
		{"blobs at the image edges keep their end columns",
		 61,
		 60,
		 [](ZXing::BitMatrix& m) {
			 FillRect(m, 0, 8, 17, 40);  // touches column 0
			 FillRect(m, 40, 8, 60, 40); // touches the last column
		 },
		 {{{0, 8}, {17, 8}, {17, 40}, {0, 40}}, {{40, 8}, {60, 8}, {60, 40}, {40, 40}}}},
		{"a bar 12 pixels thick and 90 long, leaning right by one pixel every 3 rows",
		 100,
		 120,
		 [](ZXing::BitMatrix& m) {
			 for (int y = 10; y < 100; ++y)
				 FillRect(m, 20 + y / 3, y, 31 + y / 3, y);
		 },
		 {{{23, 10}, {34, 10}, {64, 99}, {53, 99}}}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		ZXing::BitMatrix m(c.width, c.height);
		c.draw(m);
		CStdDataObject data;
		data.ImportBitmap(m);
		const auto regions = Find(data);
		ASSERT_EQ(regions.size(), c.corners.size());
		for (std::size_t i = 0; i < regions.size(); ++i)
			EXPECT_EQ(Corners(regions[i]), c.corners[i]) << "region " << i;
	}
}

TEST(FindRegions, SeedsOnlyOnTheGridWithASolidBorder)
{
	{
		ZXing::BitMatrix m(40, 40);
		FillRect(m, 1, 1, 14, 14); // 14 × 14 off the grid: no grid point carries a full 8 × 8 square
		CStdDataObject data;
		data.ImportBitmap(m);
		EXPECT_TRUE(Find(data).empty());
	}
	// A 15 × 15 square holds a seed wherever it lies.
	for (int dy = 0; dy < 8; ++dy)
		for (int dx = 0; dx < 8; ++dx) {
			ZXing::BitMatrix m(48, 48);
			FillRect(m, 8 + dx, 8 + dy, 22 + dx, 22 + dy);
			CStdDataObject data;
			data.ImportBitmap(m);
			EXPECT_EQ(Find(data).size(), 1u) << dx << "," << dy;
		}
	{
		// A hollow 8 × 8 ring is enough: only the border of the square is checked.
		ZXing::BitMatrix m(32, 32);
		FillRect(m, 8, 8, 15, 15);
		for (int y = 9; y <= 14; ++y)
			for (int x = 9; x <= 14; ++x)
				m.unset(x, y);
		CStdDataObject data;
		data.ImportBitmap(m);
		EXPECT_EQ(Find(data).size(), 1u);
	}
}

TEST(FindRegions, DropsAnLShapeAndLeavesTheImageAsItWas)
{
	ZXing::BitMatrix m(260, 260);
	FillRect(m, 16, 16, 35, 215);   // upright leg
	FillRect(m, 16, 196, 215, 215); // foot: the bottom edge is 180 pixels longer than the top one
	FillRect(m, 232, 16, 251, 80);  // a bar that is kept
	CStdDataObject data;
	data.ImportBitmap(m);
	const std::vector<unsigned char> before = Bytes(data);
	const auto regions = Find(data);
	ASSERT_EQ(regions.size(), 1u);
	EXPECT_EQ(regions[0].pt1, (Point{232, 16}));
	EXPECT_EQ(Bytes(data), before);
}

TEST(FindRegions, ReportsBarsInSeedOrder)
{
	ZXing::BitMatrix m(120, 120);
	FillRect(m, 8, 40, 27, 100);  // left bar, first seeded on grid row 40
	FillRect(m, 80, 16, 99, 60);  // right bar, first seeded on grid row 16
	FillRect(m, 40, 40, 59, 100); // middle bar, same grid row as the left one
	CStdDataObject data;
	data.ImportBitmap(m);
	const auto regions = Find(data);
	ASSERT_EQ(regions.size(), 3u);
	EXPECT_EQ(regions[0].pt1, (Point{80, 16}));
	EXPECT_EQ(regions[1].pt1, (Point{8, 40}));
	EXPECT_EQ(regions[2].pt1, (Point{40, 40}));
}

TEST(FindRegions, VisitsSpansInDepthFirstOrder)
{
	// Ragged random blobs make the corner tie-breaks depend on the order spans are visited in;
	// the explicit-stack fill must agree with the recursive one everywhere.
	std::mt19937 random(2024);
	for (int trial = 0; trial < 300; ++trial) {
		const int width = 40 + trial % 50;
		const int height = 40 + (trial * 7) % 50;
		ZXing::BitMatrix m(width, height);
		std::bernoulli_distribution ink(0.55 + (trial % 5) * 0.08);
		for (int y = 0; y < height; ++y)
			for (int x = 0; x < width; ++x)
				if (ink(random))
					m.set(x, y);
		std::uniform_int_distribution<int> px(0, width - 12), py(0, height - 12);
		for (int k = 0; k < 4; ++k) {
			const int x = px(random), y = py(random);
			FillRect(m, x, y, x + 11, y + 11);
		}
		CStdDataObject data;
		data.ImportBitmap(m);
		ReferenceFinder reference{Bytes(data), width, height};
		const auto expected = reference.Find();
		const auto regions = Find(data);
		ASSERT_EQ(regions.size(), expected.size()) << "trial " << trial;
		for (std::size_t i = 0; i < regions.size(); ++i)
			ASSERT_EQ(Corners(regions[i]), Corners(expected[i])) << "trial " << trial << " region " << i;
	}
}

TEST(FindRegions, HugeBlackAreaDoesNotOverflowTheStack)
{
	ZXing::BitMatrix m(4000, 3000);
	FillRect(m, 0, 0, 3999, 2999);
	CStdDataObject data;
	data.ImportBitmap(m);
	const auto regions = Find(data);
	ASSERT_EQ(regions.size(), 1u);
	EXPECT_EQ(Corners(regions[0]), (std::vector<Point>{{0, 0}, {3999, 0}, {3999, 2999}, {0, 2999}}));
	EXPECT_EQ(data.m_rcBlob.left, 0);
	EXPECT_EQ(data.m_rcBlob.bottom, 2999);
}

TEST(FindRegions, SerpentineBlobDoesNotOverflowTheStack)
{
	// One blob of 1500 one-pixel-high spans, each reached only through the one before it:
	// the fill's depth grows with every span.
	ZXing::BitMatrix m(2000, 3002);
	for (int y = 0; y < 3000; y += 2) {
		FillRect(m, 0, y, 1999, y);
		const int link = (y / 2) % 2 ? 0 : 1999;
		m.set(link, y + 1);
	}
	FillRect(m, 0, 2984, 15, 3001); // a seed at the end of the chain
	CStdDataObject data;
	data.ImportBitmap(m);
	const std::vector<unsigned char> before = Bytes(data);
	std::vector<Region> regions;
	data.FindRegions(g_seedMask, regions);
	EXPECT_EQ(Bytes(data), before);
}

} // namespace
