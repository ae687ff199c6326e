/*
 * Compares the fast grey conversions, BuildGrayBuffer over a whole picture and FillGray over one
 * raw pixel view, with a slow reference that asks for each pixel's colour and puts it through
 * GrayFromRgb. That rule is itself pinned to literal values first, so the reference does not rest
 * on itself alone. RGBLuminanceSource is then checked for row layout, for keeping the greys it
 * took when it was made, for its empty state and for offering neither a crop nor a rotation.
 * Random input comes from fixed seeds, so a failing case can be repeated.
 */
#include "decode/Luminance.h"
#include "decode/RGBLuminanceSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

using vestrel::BuildGrayBuffer;
using vestrel::GrayFromRgb;
using vestrel::RGBLuminanceSource;

namespace {

// The per-pixel rule, through the picture's own pixel access, that every fast path must match.
std::vector<uint8_t> SlowGray(const vestrel::kit::Picture& picture)
{
	std::vector<uint8_t> grey;
	for (uint32_t y = 0; y < picture.height(); ++y)
		for (uint32_t x = 0; x < picture.width(); ++x) {
			const vestrel::kit::Rgb c = picture.pixel(x, y);
			grey.push_back(GrayFromRgb(c.red, c.green, c.blue));
		}
	return grey;
}

// The same seed gives the same picture: one generator feeds the palette first and then the pixels
// row by row, and the calls inside a braced list run left to right.
vestrel::kit::Picture RandomPicture(int bpp, uint32_t width, uint32_t height, unsigned seed)
{
	std::mt19937 random(seed);
	auto byte = [&] { return uint8_t(random() & 0xFF); };
	vestrel::kit::Picture picture;
	if (bpp == 24) {
		picture = vestrel::kit::Picture::Create(width, height);
	} else {
		// One entry for each possible index, 2, 16 or 256 of them, so no random pixel points past
		// the palette here. That case has its own test below.
		std::vector<vestrel::kit::Rgb> palette(std::size_t{1} << bpp);
		for (auto& c : palette)
			c = {byte(), byte(), byte()};
		picture = vestrel::kit::Picture::CreatePalette(width, height, bpp, palette);
	}
	for (uint32_t y = 0; y < height; ++y)
		for (uint32_t x = 0; x < width; ++x) {
			// The mask keeps the index inside the pixel depth: 1 for 1 bit, 15 for 4 bits, 255 for
			// 8 bits.
			if (bpp == 24)
				picture.setPixel(x, y, {byte(), byte(), byte()});
			else
				picture.setIndex(x, y, uint8_t(byte() & ((1 << bpp) - 1)));
		}
	return picture;
}

// Row and whole-image copies as a caller of the reader library's old luminance interface took them; the
// decode chain reads luminances() in place.
uint8_t* CopyRow(const RGBLuminanceSource& source, int y, uint8_t* row)
{
	// A negative y has to be refused before the conversion to size_t below, which would turn it
	// into a huge offset.
	if (source.luminances().empty() || !row || y < 0 || y >= source.height())
		return nullptr;
	const auto width = std::size_t(source.width());
	std::copy_n(source.luminances().begin() + std::ptrdiff_t(std::size_t(y) * width), width, row);
	return row;
}

std::unique_ptr<uint8_t[]> CopyRow(const RGBLuminanceSource& source, int y)
{
	// The bounds are tested here too because the inner call's result is not looked at: a row it
	// refused would come back as uninitialised bytes instead of null.
	if (source.luminances().empty() || y < 0 || y >= source.height())
		return nullptr;
	auto copy = std::make_unique_for_overwrite<uint8_t[]>(std::size_t(source.width()));
	CopyRow(source, y, copy.get());
	return copy;
}

std::unique_ptr<uint8_t[]> CopyMatrix(const RGBLuminanceSource& source)
{
	const auto grey = source.luminances();
	if (grey.empty())
		return nullptr;
	auto copy = std::make_unique_for_overwrite<uint8_t[]>(grey.size());
	std::copy(grey.begin(), grey.end(), copy.get());
	return copy;
}

// True when the call compiles on a const Source. It has to be a template, since only then does a
// missing member make the answer false instead of stopping the build.
template <class Source>
concept Crops = requires(const Source& s)
{
	s.crop(0, 0, 2, 2);
};
template <class Source>
concept Rotates = requires(const Source& s)
{
	s.rotateCounterClockwise();
};

} // namespace

TEST(GrayFromRgb, RuleCases)
{
	struct Case
	{
		vestrel::kit::Rgb colour;
		uint8_t grey;
	};
	// The results are rounded down, and the weights differ by channel, so a swap of red and blue
	// shows: (10, 20, 30) gives 18, while (30, 20, 10) gives 21 in the alpha test below.
	const Case cases[] = {
		{{255, 255, 255}, 255}, {{0, 0, 0}, 0},    {{128, 128, 128}, 128}, {{255, 0, 0}, 76},
		{{0, 255, 0}, 149},     {{0, 0, 255}, 29}, {{10, 20, 30}, 18},
	};
	for (const auto& c : cases)
		EXPECT_EQ(GrayFromRgb(c.colour.red, c.colour.green, c.colour.blue), c.grey)
			<< int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue);
}

TEST(BuildGrayBuffer, EveryPixelFormatMatchesThePerPixelRule)
{
	// Odd widths exercise the partial bytes of 1- and 4-bit rows and the row padding, wide rows the
	// vectorised 24-bit loop.
	for (const int bpp : {1, 4, 8, 24})
		for (const uint32_t width : {1u, 7u, 9u, 33u, 100u}) {
			const vestrel::kit::Picture picture = RandomPicture(bpp, width, 5, unsigned(bpp * 100 + width));
			// Two empty buffers would compare equal, so a picture that could not be made must stop
			// the test here.
			ASSERT_FALSE(picture.empty());
			EXPECT_EQ(BuildGrayBuffer(picture), SlowGray(picture)) << bpp << " bpp, width " << width;
		}
}

TEST(FillGray, WholeStepsAndRowEndsMatchTheRule)
{
	// Widths around the 32-pixel steps of the vector path; each row sits at the very end of its own array,
	// so a read past it shows under the address sanitiser. Bytes 250 to 255 reach the largest sums.
	std::mt19937 random(12);
	for (const int bpp : {24, 32})
		for (const uint32_t width : {1u, 31u, 32u, 33u, 34u, 35u, 36u, 64u, 65u, 97u, 130u}) {
			const std::size_t bytes = std::size_t{width} * std::size_t(bpp / 8);
			std::vector<uint8_t> row(bytes);
			// About half the bytes are forced into 250 to 255; the others take the low eight bits
			// of a random number.
			for (uint8_t& b : row)
				b = uint8_t(random() % 2 ? random() : 250 + random() % 6);
			std::vector<uint8_t> expected(width);
			for (uint32_t x = 0; x < width; ++x) {
				const uint8_t* p = row.data() + std::size_t{x} * std::size_t(bpp / 8);
				// Raw pixels are stored blue, green, red, hence the reversed indices; a fourth
				// byte at 32 bits is left out of the rule.
				expected[x] = GrayFromRgb(p[2], p[1], p[0]);
			}
			std::vector<uint8_t> grey(width);
			// The stride equals the used bytes, so there is no padding to hide an overrun: 33
			// pixels of 24 bits are exactly 99 bytes.
			const vestrel::kit::PixelView view{row.data(), width, 1, std::ptrdiff_t(bytes), bpp, {}};
			vestrel::FillGray(view, grey);
			EXPECT_EQ(grey, expected) << bpp << " bpp, width " << width;
		}
}

TEST(BuildGrayBuffer, PaletteIndicesBeyondThePaletteReadAsBlack)
{
	vestrel::kit::Picture picture = vestrel::kit::Picture::CreatePalette(3, 1, 8, {{255, 255, 255}, {255, 0, 0}});
	picture.setIndex(0, 0, 0);
	picture.setIndex(1, 0, 1);
	picture.setIndex(2, 0, 200);
	EXPECT_EQ(BuildGrayBuffer(picture), (std::vector<uint8_t>{255, 76, 0}));
}

TEST(BuildGrayBuffer, AlphaIsIgnored)
{
	// Red with alpha 0 must still give 76 and white with alpha 17 must give 255; mixing the alpha
	// in would change both.
	const uint8_t bgra[] = {0, 0, 255, 0, 255, 255, 255, 17, 0, 255, 0, 255, 10, 20, 30, 128};
	const uint8_t bgrx[] = {0, 0, 255, 255, 255, 255, 255, 255, 0, 255, 0, 255, 10, 20, 30, 255};
	const vestrel::kit::Picture withAlpha = vestrel::kit::Picture::FromBgra32(bgra, 2, 2, 8);
	vestrel::kit::Picture opaque = vestrel::kit::Picture::Create(2, 2);
	for (uint32_t y = 0; y < 2; ++y)
		for (uint32_t x = 0; x < 2; ++x) {
			const uint8_t* p = bgrx + (y * 2 + x) * 4;
			opaque.setPixel(x, y, {p[2], p[1], p[0]});
		}
	// Without this check the test would also pass on a picture that had dropped its alpha, and
	// would then show nothing.
	ASSERT_TRUE(withAlpha.hasAlpha());
	EXPECT_EQ(BuildGrayBuffer(withAlpha), BuildGrayBuffer(opaque));
	EXPECT_EQ(BuildGrayBuffer(withAlpha), (std::vector<uint8_t>{76, 255, 149, 21}));
}

TEST(BuildGrayBuffer, EmptyPictureGivesEmptyBuffer)
{
	EXPECT_TRUE(BuildGrayBuffer(vestrel::kit::Picture()).empty());
}

TEST(RGBLuminanceSource, RowsAndMatrixHoldTheGrayImage)
{
	vestrel::kit::Picture picture = RandomPicture(24, 6, 4, 7);
	const RGBLuminanceSource source(picture);
	ASSERT_EQ(source.width(), 6);
	ASSERT_EQ(source.height(), 4);
	const auto expected = SlowGray(picture);

	uint8_t row[6] = {};
	EXPECT_EQ(CopyRow(source, 2, row), row) << "a caller's row is filled and returned";
	// Rows follow each other without a gap, so row 2 of a picture 6 wide starts at 2 * 6 = 12, and
	// row 3 below at 18.
	EXPECT_TRUE(std::equal(row, row + 6, expected.begin() + 12));

	const auto owned = CopyRow(source, 3);
	ASSERT_TRUE(owned);
	EXPECT_TRUE(std::equal(owned.get(), owned.get() + 6, expected.begin() + 18));

	const auto matrix = CopyMatrix(source);
	ASSERT_TRUE(matrix);
	EXPECT_TRUE(std::equal(matrix.get(), matrix.get() + expected.size(), expected.begin()));
	EXPECT_EQ(CopyRow(source, 4), nullptr);
	EXPECT_EQ(CopyRow(source, -1, row), nullptr);
}

TEST(RGBLuminanceSource, CapturedOnceSoLaterMarksDoNotReachIt)
{
	vestrel::kit::Picture picture = vestrel::kit::Picture::Create(2, 1);
	const RGBLuminanceSource source(picture);
	// The new picture is black, so a source that looked through to it would now give 255 instead
	// of 0.
	picture.setPixel(0, 0, {255, 255, 255});
	EXPECT_EQ(source.luminances()[0], 0);
}

TEST(RGBLuminanceSource, EmptyPictureGivesAnEmptySource)
{
	// The braces matter: with round brackets this line would declare a function and not make an
	// object.
	const RGBLuminanceSource source{vestrel::kit::Picture()};
	EXPECT_EQ(source.width(), 0);
	EXPECT_EQ(source.height(), 0);
	// A real buffer is passed so that the null result comes from the empty source and not from a
	// null row.
	uint8_t row[1] = {};
	EXPECT_EQ(CopyRow(source, 0, row), nullptr);
	EXPECT_EQ(CopyRow(source, 0), nullptr);
	EXPECT_EQ(CopyMatrix(source), nullptr);
	EXPECT_TRUE(source.luminances().empty());
}

TEST(RGBLuminanceSource, NeitherCropsNorRotates)
{
	// The reader library must always see the whole upright picture: nothing offers a part or a turn of it.
	static_assert(!Crops<RGBLuminanceSource> && !Rotates<RGBLuminanceSource>);
	const RGBLuminanceSource source(vestrel::kit::Picture::Create(4, 4));
	EXPECT_EQ(source.view().width(), 4);
	EXPECT_EQ(source.view().height(), 4);
}
