#include "decode/DecodePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using vestrel::kMarkColour;
using vestrel::MarkPoint;

namespace {

// The marked pixels of a 24-bit picture as a set of (x, y).
std::vector<std::pair<uint32_t, uint32_t>> Marked(const vestrel::kit::Picture& picture)
{
	std::vector<std::pair<uint32_t, uint32_t>> marked;
	for (uint32_t y = 0; y < picture.height(); ++y)
		for (uint32_t x = 0; x < picture.width(); ++x)
			if (picture.pixel(x, y) == kMarkColour)
				marked.emplace_back(x, y);
	return marked;
}

std::vector<std::pair<uint32_t, uint32_t>> Square(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1)
{
	std::vector<std::pair<uint32_t, uint32_t>> square;
	for (uint32_t y = y0; y <= y1; ++y)
		for (uint32_t x = x0; x <= x1; ++x)
			square.emplace_back(x, y);
	return square;
}

} // namespace

TEST(MarkPoint, TwentyByTwentySquareAroundTheTruncatedPoint)
{
	vestrel::kit::Picture picture = vestrel::kit::Picture::Create(60, 50);
	MarkPoint(picture, 30.9f, 20.2f);
	EXPECT_EQ(Marked(picture), Square(20, 39, 10, 29));
	// The stored bytes are blue, green, red.
	const uint8_t* p = picture.storedRow(10) + 20 * 3;
	EXPECT_EQ(p[0], 47);
	EXPECT_EQ(p[1], 255);
	EXPECT_EQ(p[2], 173);
}

TEST(MarkPoint, ClippedAtTheEdges)
{
	struct Case
	{
		float x, y;
		std::vector<std::pair<uint32_t, uint32_t>> marked;
	};
	const Case cases[] = {
		{0.7f, 0.7f, Square(0, 9, 0, 9)}, // truncated to (0, 0)
		{0.0f, 0.0f, Square(0, 9, 0, 9)},
		{-0.7f, -0.7f, Square(0, 9, 0, 9)},
		{59.5f, 49.5f, Square(49, 59, 39, 49)},
		{-10.0f, 5.0f, {}},
		{70.0f, 5.0f, {}}, // columns 60 to 79 all lie outside
		{std::numeric_limits<float>::quiet_NaN(), 5.0f, {}},
		{1e30f, 5.0f, {}},
		{5.0f, -1e30f, {}},
	};
	for (const auto& c : cases) {
		vestrel::kit::Picture picture = vestrel::kit::Picture::Create(60, 50);
		MarkPoint(picture, c.x, c.y);
		EXPECT_EQ(Marked(picture), c.marked) << c.x << "," << c.y;
	}
}

TEST(MarkPoint, PalettePictureTakesTheNearestEntry)
{
	// Black and white: the mark comes out white.
	vestrel::kit::Picture bw = vestrel::kit::Picture::CreatePalette(30, 30, 1, {{0, 0, 0}, {255, 255, 255}});
	MarkPoint(bw, 15, 15);
	EXPECT_EQ(bw.index(5, 5), 1);
	EXPECT_EQ(bw.index(24, 24), 1);
	EXPECT_EQ(bw.index(25, 25), 0);
	EXPECT_EQ(bw.index(4, 4), 0);

	// An 8-bit palette with a close colour: the first of two equally near entries wins.
	vestrel::kit::Picture grey =
		vestrel::kit::Picture::CreatePalette(30, 30, 8, {{0, 0, 0}, {170, 250, 50}, {176, 255, 47}, {170, 250, 50}});
	MarkPoint(grey, 0, 0);
	EXPECT_EQ(grey.index(0, 0), 2);

	vestrel::kit::Picture tie =
		vestrel::kit::Picture::CreatePalette(30, 30, 4, {{0, 0, 0}, {173, 255, 50}, {173, 255, 44}});
	MarkPoint(tie, 29, 29);
	EXPECT_EQ(tie.index(29, 29), 1);
	EXPECT_EQ(tie.index(19, 19), 1);
	EXPECT_EQ(tie.index(18, 18), 0);
}

TEST(MarkPoint, EmptyPictureIsLeftAlone)
{
	vestrel::kit::Picture empty;
	MarkPoint(empty, 0, 0);
	EXPECT_TRUE(empty.empty());
}

TEST(MarkPoints, OnThePictureAsSeenWhereMarkPointDrawsOnItTurnedUpsideDown)
{
	// Points in the top-down frame, near every edge and past them; odd widths split 1- and 4-bit bytes.
	const std::vector<vestrel::MarkedPoint> points = {
		{3.5f, 2.2f}, {30.9f, 20.2f}, {36.0f, 46.9f}, {-3.0f, 25.0f}, {12.0f, 60.0f}};
	struct Case
	{
		const char* name;
		vestrel::kit::Picture picture;
	};
	Case cases[] = {
		{"24-bit", vestrel::kit::Picture::Create(37, 47)},
		{"4-bit", vestrel::kit::Picture::CreatePalette(37, 47, 4, {{0, 0, 0}, {173, 255, 47}})},
		{"1-bit", vestrel::kit::Picture::CreatePalette(37, 47, 1, {{0, 0, 0}, {255, 255, 255}})},
	};
	for (Case& c : cases) {
		vestrel::kit::Picture expected = c.picture.Copy();
		expected.Flip();
		for (const vestrel::MarkedPoint& p : points)
			MarkPoint(expected, p.x, p.y);
		expected.Flip();
		vestrel::MarkPoints(vestrel::kit::WritableTopDownView(c.picture), points);
		ASSERT_EQ(c.picture.stride(), expected.stride());
		EXPECT_TRUE(
			std::equal(c.picture.bits(), c.picture.bits() + c.picture.stride() * c.picture.height(), expected.bits()))
			<< c.name;
		// (3.5, 2.2) is marked near the top as seen, the last stored rows, and nowhere near stored row 0.
		EXPECT_NE(c.picture.pixel(3, 40), vestrel::kit::Rgb{}) << c.name;
		EXPECT_EQ(c.picture.pixel(3, 5), vestrel::kit::Rgb{}) << c.name;
	}
}
