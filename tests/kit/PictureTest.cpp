// The picture type: flip, nearest palette entry, reading a row at any depth, creation from 32-bit frames, the
// memory limit.

#include "kit/Picture.h"

#include <gtest/gtest.h>

using vestrel::kit::Picture;
using vestrel::kit::Rgb;

namespace {

TEST(Picture, FlipSwapsRowsAndTwiceRestores)
{
	Picture p = Picture::Create(5, 7);
	ASSERT_TRUE(p.addAlpha());
	for (uint32_t y = 0; y < 7; ++y)
		for (uint32_t x = 0; x < 5; ++x) {
			p.setPixel(x, y, Rgb{uint8_t(x), uint8_t(y), uint8_t(x * y)});
			p.setAlpha(x, y, uint8_t(10 * y + x));
		}
	const Picture original = p.Copy();
	p.Flip();
	EXPECT_EQ(p.pixel(2, 0), original.pixel(2, 6));
	EXPECT_EQ(p.pixel(4, 3), original.pixel(4, 3));
	EXPECT_EQ(p.alpha(1, 6), original.alpha(1, 0));
	p.Flip();
	for (uint32_t y = 0; y < 7; ++y)
		for (uint32_t x = 0; x < 5; ++x) {
			EXPECT_EQ(p.pixel(x, y), original.pixel(x, y));
			EXPECT_EQ(p.alpha(x, y), original.alpha(x, y));
		}
	Picture empty;
	empty.Flip();
	EXPECT_TRUE(empty.empty());
}

TEST(Picture, NearestIndexTakesTheFirstOnATie)
{
	Picture p = Picture::CreatePalette(2, 1, 4, {{10, 0, 0}, {0, 0, 0}, {20, 0, 0}, {5, 0, 0}});
	EXPECT_EQ(p.nearestIndex(Rgb{5, 0, 0}), 3);  // exact
	EXPECT_EQ(p.nearestIndex(Rgb{15, 0, 0}), 0); // 25 to entries 0 and 2
	EXPECT_EQ(p.nearestIndex(Rgb{3, 0, 0}), 3);  // 4 to entry 3, 9 to entry 1
	EXPECT_EQ(p.nearestIndex(Rgb{0, 0, 0}), 1);  // exact, before the black entries padding the palette
}

TEST(Picture, SetPixelOnAPalettePictureTakesTheNearestEntry)
{
	std::vector<Rgb> greys;
	for (int i = 0; i < 16; ++i)
		greys.push_back({uint8_t(i * 17), uint8_t(i * 17), uint8_t(i * 17)});
	Picture p = Picture::CreatePalette(3, 2, 4, greys);
	p.setIndex(0, 1, 3);
	p.setIndex(2, 1, 9);
	p.setPixel(1, 1, Rgb{120, 118, 122}); // nearest 119 = entry 7
	EXPECT_EQ(p.index(1, 1), 7);
	EXPECT_EQ(p.pixel(1, 1), greys[7]);
	EXPECT_EQ(p.index(0, 1), 3); // the neighbours sharing its bytes are untouched
	EXPECT_EQ(p.index(2, 1), 9);
	EXPECT_EQ(p.index(1, 0), 0);
}

TEST(RowColour, ReadsEveryDepthAViewCanHold)
{
	// Pixel 1 of each row: packed indices from the high bits, B, G, R bytes with or without a fourth.
	const std::vector<Rgb> palette{{1, 1, 1}, {2, 2, 2}, {9, 8, 7}};
	const uint8_t oneBit[] = {0b0100'0000};
	const uint8_t fourBits[] = {0x12};
	const uint8_t eightBits[] = {0, 5};
	const uint8_t bgr[] = {0, 0, 0, 7, 8, 9};
	const uint8_t bgrx[] = {0, 0, 0, 0, 7, 8, 9, 255};
	EXPECT_EQ(vestrel::kit::RowColour(oneBit, 1, palette, 1), (Rgb{2, 2, 2}));
	EXPECT_EQ(vestrel::kit::RowColour(fourBits, 4, palette, 1), (Rgb{9, 8, 7}));
	EXPECT_EQ(vestrel::kit::RowColour(eightBits, 8, palette, 1), Rgb{}); // beyond the palette
	EXPECT_EQ(vestrel::kit::RowColour(bgr, 24, palette, 1), (Rgb{9, 8, 7}));
	EXPECT_EQ(vestrel::kit::RowColour(bgrx, 32, palette, 1), (Rgb{9, 8, 7}));
}

TEST(Picture, FromBgra32KeepsRowsAndAlpha)
{
	// Two rows of three pixels, each row padded to 16 bytes.
	std::vector<uint8_t> frame(32, 0xEE);
	for (int y = 0; y < 2; ++y)
		for (int x = 0; x < 3; ++x) {
			uint8_t* px = &frame[std::size_t(y * 16 + x * 4)];
			px[0] = uint8_t(10 * y + x);       // blue
			px[1] = uint8_t(100 + 10 * y + x); // green
			px[2] = uint8_t(200 + 10 * y + x); // red
			px[3] = uint8_t(50 + y);           // alpha
		}
	const Picture p = Picture::FromBgra32(frame.data(), 3, 2, 16);
	ASSERT_EQ(p.bitsPerPixel(), 24);
	ASSERT_TRUE(p.hasAlpha());
	EXPECT_EQ(p.pixel(2, 1), (Rgb{212, 112, 12}));
	EXPECT_EQ(p.pixel(0, 0), (Rgb{200, 100, 0}));
	EXPECT_EQ(p.alpha(1, 1), 51);
	EXPECT_EQ(p.stride(), 12u);
	EXPECT_TRUE(Picture::FromBgra32(nullptr, 3, 2, 16).empty());
	EXPECT_TRUE(Picture::FromBgra32(frame.data(), 0, 2, 16).empty());
}

TEST(Picture, FromBgra32SplitsEveryPixelAtAnyWidth)
{
	// Widths around the vector steps (4 and 8 pixels, with their overlapping stores); each row ends its own
	// array, so a read past it shows under the address sanitiser.
	for (const uint32_t width : {1u, 5u, 6u, 7u, 10u, 11u, 12u, 18u, 19u, 27u, 40u}) {
		std::vector<uint8_t> frame(std::size_t{width} * 4);
		for (std::size_t i = 0; i < frame.size(); ++i)
			frame[i] = uint8_t(i * 37 + width);
		const Picture p = Picture::FromBgra32(frame.data(), width, 1, frame.size());
		ASSERT_TRUE(p.hasAlpha()) << width;
		for (uint32_t x = 0; x < width; ++x) {
			const uint8_t* px = &frame[std::size_t{x} * 4];
			EXPECT_EQ(p.pixel(x, 0), (Rgb{px[2], px[1], px[0]})) << "width " << width << ", x " << x;
			EXPECT_EQ(p.alpha(x, 0), px[3]) << "width " << width << ", x " << x;
		}
	}
}

TEST(Picture, RefusesSizesOverTheLimitBeforeAllocating)
{
	EXPECT_TRUE(Picture::Create(0, 10).empty());
	EXPECT_TRUE(Picture::Create(1u << 15, 1u << 14).empty()); // 1.5 GiB
	EXPECT_TRUE(Picture::Create(0xFFFFFFFF, 0xFFFFFFFF).empty());
	EXPECT_TRUE(Picture::CreatePalette(4, 4, 2, {}).empty());
	EXPECT_TRUE(Picture::CreatePalette((1u << 16) + 1, 1u << 16, 1, {}).empty()); // 512 MiB and padding
	// The colour fits, colour and alpha together do not; the frame is never read.
	const uint8_t frame[4] = {};
	EXPECT_TRUE(Picture::FromBgra32(frame, 8192, 16385, 8192 * 4).empty());
}

} // namespace
