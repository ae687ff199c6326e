// Channel masks of 16 and 32-bit files: any contiguous mask is brought to 8 bits exactly.

#include "BmpBytes.h"
#include "kit/BmpReader.h"

#include <gtest/gtest.h>

using namespace kit_test;

namespace {

struct MaskCase
{
	const char* name;
	uint16_t bitCount;
	uint32_t compression; // 0 plain, 3 bit fields, 6 alpha bit fields
	std::vector<uint32_t> masks;
	uint32_t pixel;
	int red, green, blue, alpha; // alpha -1: no alpha plane
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MaskCase.
void PrintTo(const MaskCase& c, std::ostream* os)
{
	*os << c.name;
}

// Narrow channels are stretched to 0..255 and rounded: 16 of 31 gives 131.6, so 132, and 32 of 63
// gives 129.5, so 130. Wide ones keep their top eight bits: WholeWordMask expects 0xAB, where
// scaling would round to 0xAA.
const MaskCase kCases[] = {
	{"Plain16Is555", 16, 0, {}, 0x7C00 | (16 << 5) | 1, 255, 132, 8, -1},
	{"Rgb565", 16, 3, {0xF800, 0x07E0, 0x001F}, (31u << 11) | (32 << 5) | 0, 255, 130, 0, -1},
	{"Argb4444", 16, 6, {0x0F00, 0x00F0, 0x000F, 0xF000}, 0xF80F, 136, 0, 255, 255},
	{"Argb1555TransparentBitClear", 16, 6, {0x7C00, 0x03E0, 0x001F, 0x8000}, 0x7FFF, 255, 255, 255, 0},
	{"MissingBlueMaskReadsZero", 16, 3, {0xF800, 0x07E0, 0}, 0xFFFF, 255, 255, 0, -1},
	{"Rgb101010KeepsTopBits",
	 32,
	 3,
	 {0x3FF00000, 0x000FFC00, 0x000003FF},
	 (0x3FFu << 20) | (0x200 << 10) | 0x1,
	 255,
	 128,
	 0,
	 -1},
	{"Bgr888Swapped", 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}, 0x00332211, 0x11, 0x22, 0x33, -1},
	{"Argb8888", 32, 6, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 0x80112233, 0x11, 0x22, 0x33, 0x80},
	{"Plain32FourthByteIsAlpha", 32, 0, {}, 0x7F112233, 0x11, 0x22, 0x33, 0x7F},
	{"WholeWordMask", 32, 3, {0xFFFFFFFF, 0, 0}, 0xAB000000, 0xAB, 0, 0, -1},
};

class BmpMasks : public testing::TestWithParam<MaskCase>
{
};

TEST_P(BmpMasks, ScaleToEightBits)
{
	const MaskCase& c = GetParam();
	BmpParts parts;
	parts.bitCount = c.bitCount;
	parts.compression = c.compression;
	parts.masks = c.masks;
	// Lowest byte first, as the file stores pixels.
	for (int i = 0; i < c.bitCount / 8; ++i)
		parts.pixels.push_back(uint8_t(c.pixel >> (8 * i)));
	// Rows are padded to four bytes, so a single 16-bit pixel needs two more.
	parts.pixels.resize(4);
	const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(BuildBmp(parts));
	ASSERT_FALSE(picture.empty());
	EXPECT_EQ(picture.bitsPerPixel(), 24);
	const vestrel::kit::Rgb got = picture.pixel(0, 0);
	EXPECT_EQ(got, (vestrel::kit::Rgb{uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue)}));
	EXPECT_EQ(picture.hasAlpha(), c.alpha >= 0);
	if (c.alpha >= 0) {
		EXPECT_EQ(picture.alpha(0, 0), c.alpha);
	}
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(HandMade, BmpMasks, testing::ValuesIn(kCases),
						 [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST(BmpMasks, RefusedWhenUnusable)
{
	BmpParts parts;
	parts.bitCount = 16;
	parts.compression = 3;
	parts.pixels = {0, 0, 0, 0};
	// Bits 12 to 15 and 0 to 3 are set with a gap between, so no single shift extracts the
	// channel.
	parts.masks = {0xF00F, 0x00F0, 0x0F00}; // red in two pieces
	EXPECT_TRUE(vestrel::kit::LoadBmp(BuildBmp(parts)).empty());
	parts.masks = {0xF800, 0x07E0}; // the third mask is missing: the file ends first
	// Without this the four zero bytes would sit where the third mask belongs, and a zero mask is
	// acceptable, as MissingBlueMaskReadsZero shows.
	parts.pixels.clear();
	EXPECT_TRUE(vestrel::kit::LoadBmp(BuildBmp(parts)).empty());
}

} // namespace
