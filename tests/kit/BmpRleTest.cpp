// RLE8 and RLE4 streams written by hand: each escape, and every way a stream can overrun or end early.

#include "BmpBytes.h"
#include "kit/BmpReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace kit_test;

namespace {

// One stream and the picture it must decode to. The test wraps data in a bitmap, loads it and
// compares stored rows with rows, which therefore needs one string per row, width digits long,
// even for rows the stream never reaches.
struct RleCase
{
	const char* name;
	uint16_t bitCount; // 8: RLE8, 4: RLE4
	int32_t width;
	int32_t height; // negative: rows from the top
	Bytes data;
	std::vector<std::string> rows; // expected indices, one hex digit per pixel, stored row 0 (bottom) first
};

void PrintTo(const RleCase& c, std::ostream* os)
{
	*os << c.name;
}

// Entry i is the grey i * 16, so 16 entries run from 0 to 240; beyond that the byte would wrap and
// repeat earlier colours.
std::vector<vestrel::kit::Rgb> GrayPalette(std::size_t n)
{
	std::vector<vestrel::kit::Rgb> p;
	for (std::size_t i = 0; i < n; ++i)
		p.push_back({uint8_t(i * 16), uint8_t(i * 16), uint8_t(i * 16)});
	return p;
}

// Bytes come in pairs of count and value. After a zero count, 0 ends the row, 1 ends the picture,
// 2 moves by the next two bytes, and 3 or more copies that many literal pixels, padded to an even
// number of bytes. In DeltaMovesRightAndUp one pixel leaves x at 1, the move by (2, 1) leads to x
// 3 in row 1, and the 9 lands there: 0009.
const RleCase kCases[] = {
	{"RunsAndAbsoluteWithPadding", 8, 4, 3, {3, 5, 0, 0, 0, 3, 7, 8, 9, 0, 0, 1}, {"5550", "7890", "0000"}},
	{"Rle4AlternatingRunAndAbsolute", 4, 6, 2, {5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1}, {"121210", "345670"}},
	{"RunPastRowIsClipped", 8, 4, 3, {6, 7, 0, 0, 1, 3, 0, 1}, {"7777", "3000", "0000"}},
	{"AbsolutePastRowIsClipped", 8, 4, 2, {0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 1, 6}, {"1234", "6000"}},
	{"RowsPastPictureAreIgnored", 8, 4, 2, {1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 4}, {"1000", "2000"}},
	{"DeltaMovesRightAndUp", 8, 4, 3, {1, 1, 0, 2, 2, 1, 1, 9, 0, 1}, {"1000", "0009", "0000"}},
	{"DeltaPastPictureStops", 8, 4, 3, {2, 4, 0, 2, 0, 5, 1, 9}, {"4400", "0000", "0000"}},
	{"DeltaPastRowDropsPixels", 8, 4, 3, {0, 2, 10, 0, 2, 5, 0, 0, 1, 6, 0, 1}, {"0000", "6000", "0000"}},
	{"DataEndOnOddByteKeepsRows", 8, 4, 3, {4, 6, 0, 0, 2}, {"6666", "0000", "0000"}},
	{"DataEndInsideAbsoluteRun", 8, 4, 2, {0, 8, 1, 2}, {"1200", "0000"}},
	{"DataEndInsideDelta", 8, 4, 2, {1, 3, 0, 2, 1}, {"3000", "0000"}},
	{"NoEndMarkers", 8, 4, 2, {4, 1}, {"1111", "0000"}},
	{"Rle4DataEndInsideAbsoluteRun", 4, 5, 1, {0, 5, 0x12}, {"12000"}},
	{"TopDownRows", 8, 4, -2, {2, 3, 0, 0, 2, 4, 0, 1}, {"4400", "3300"}},
};

class BmpRle : public testing::TestWithParam<RleCase>
{
};

TEST_P(BmpRle, DecodesAndStopsSafely)
{
	const RleCase& c = GetParam();
	BmpParts parts;
	parts.width = c.width;
	parts.height = c.height;
	parts.bitCount = c.bitCount;
	parts.compression = c.bitCount == 8 ? 1 : 2;
	parts.palette = GrayPalette(16);
	parts.pixels = c.data;
	const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(BuildBmp(parts));
	ASSERT_FALSE(picture.empty());
	ASSERT_EQ(picture.bitsPerPixel(), c.bitCount);
	// Keeps c.rows[y] below in range, and shows that a height of -2 is reported as 2.
	ASSERT_EQ(picture.height(), c.rows.size());
	for (uint32_t y = 0; y < picture.height(); ++y) {
		std::string row;
		for (uint32_t x = 0; x < picture.width(); ++x)
			row += "0123456789abcdef"[picture.index(x, y) & 15];
		EXPECT_EQ(row, c.rows[y]) << "stored row " << y;
	}
}

INSTANTIATE_TEST_SUITE_P(HandMade, BmpRle, testing::ValuesIn(kCases),
						 [](const testing::TestParamInfo<RleCase>& info) { return std::string(info.param.name); });

// The stream holds one pixel of index 200, one of index 1, then the end marker. The second pixel
// shows that an index without a colour does not disturb the next one.
TEST(BmpRle, IndexBeyondThePaletteReadsBlack)
{
	BmpParts parts;
	parts.width = 2;
	parts.bitCount = 8;
	parts.compression = 1;
	parts.colorsUsed = 2;
	parts.palette = {{10, 20, 30}, {40, 50, 60}};
	parts.pixels = {1, 200, 1, 1, 0, 1};
	const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(BuildBmp(parts));
	ASSERT_FALSE(picture.empty());
	EXPECT_EQ(picture.pixel(0, 0), vestrel::kit::Rgb{});
	EXPECT_EQ(picture.pixel(1, 0), (vestrel::kit::Rgb{40, 50, 60}));
}

TEST(BmpRle, SizeMustBePlausibleForTheData)
{
	BmpParts parts;
	parts.bitCount = 8;
	parts.compression = 1;
	parts.palette = GrayPalette(2);
	parts.pixels = {0, 1};
	// A few bytes may describe an empty picture of moderate size...
	parts.width = parts.height = 4000;
	const vestrel::kit::Picture moderate = vestrel::kit::LoadBmp(BuildBmp(parts));
	ASSERT_EQ(moderate.width(), 4000u);
	EXPECT_EQ(moderate.index(3999, 3999), 0);
	// ...but not hundreds of megabytes.
	parts.width = parts.height = 20000;
	// At one byte a pixel this is 400 million bytes, against 16 million above, from the same
	// two-byte stream.
	EXPECT_TRUE(vestrel::kit::LoadBmp(BuildBmp(parts)).empty());
}

} // namespace
