// Damaged and lying bitmap files, each made from a valid one by editing bytes: none may crash,
// read out of bounds or allocate without limit; most give an empty picture.

#include "BmpBytes.h"
#include "kit/BmpReader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace kit_test;

namespace {

constexpr int32_t kWidth = 37;
constexpr int32_t kHeight = 23;

/// 24 bits, 37 × 23: rows of 111 bytes padded to 112.
Bytes Valid24()
{
	BmpParts p;
	p.width = kWidth;
	p.height = kHeight;
	for (int y = 0; y < kHeight; ++y) {
		for (int x = 0; x < kWidth; ++x)
			p.pixels.insert(p.pixels.end(), {uint8_t(x * 7), uint8_t(y * 11), uint8_t(x + y)});
		p.pixels.push_back(0);
	}
	return BuildBmp(p);
}

/// 8 bits with a full 256-entry palette; pixel (x, y) has index (x + 3y) mod 256.
Bytes Valid8()
{
	BmpParts p;
	p.width = kWidth;
	p.height = kHeight;
	p.bitCount = 8;
	for (int i = 0; i < 256; ++i)
		p.palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
	for (int y = 0; y < kHeight; ++y) {
		for (int x = 0; x < kWidth; ++x)
			p.pixels.push_back(uint8_t(x + 3 * y));
		p.pixels.insert(p.pixels.end(), 3, 0);
	}
	return BuildBmp(p);
}

using Edit = std::function<void(Bytes&)>;

Edit Cut(std::size_t size)
{
	return [=](Bytes& b) { b.resize(size); };
}
Edit CutBy(std::size_t n)
{
	return [=](Bytes& b) { b.resize(b.size() - n); };
}
Edit Set32(std::size_t at, uint32_t v)
{
	return [=](Bytes& b) { Put32(b, at, v); };
}
Edit Set16(std::size_t at, uint16_t v)
{
	return [=](Bytes& b) { Put16(b, at, v); };
}
Edit Both(Edit a, Edit b)
{
	return [=](Bytes& f) {
		a(f);
		b(f);
	};
}

enum class Outcome { Empty, Loads };

struct Malformed
{
	const char* name;
	Bytes (*base)();
	Edit edit;
	Outcome outcome;
};

void PrintTo(const Malformed& m, std::ostream* os)
{
	*os << m.name;
}

const Malformed kCases[] = {
	{"EmptyFile", Valid24, Cut(0), Outcome::Empty},
	{"OnlySignature", Valid24, Cut(2), Outcome::Empty},
	{"CutInFileHeader", Valid24, Cut(10), Outcome::Empty},
	{"CutAfterFileHeader", Valid24, Cut(14), Outcome::Empty},
	{"CutInInfoHeader", Valid24, Cut(30), Outcome::Empty},
	{"CutAfterInfoHeader", Valid24, Cut(54), Outcome::Empty},
	{"CutInPixels", Valid24, Cut(54 + 1000), Outcome::Empty},
	{"CutInLastRow", Valid24, CutBy(2), Outcome::Empty},
	{"LastRowPaddingMissing", Valid24, CutBy(1), Outcome::Loads},
	{"WidthZero", Valid24, Set32(kWidthAt, 0), Outcome::Empty},
	{"HeightZero", Valid24, Set32(kHeightAt, 0), Outcome::Empty},
	{"WidthNegative", Valid24, Set32(kWidthAt, uint32_t(-37)), Outcome::Empty},
	{"HeightMostNegative", Valid24, Set32(kHeightAt, 0x80000000u), Outcome::Empty},
	{"HeightNegativeIsTopDown", Valid24, Set32(kHeightAt, uint32_t(-23)), Outcome::Loads},
	{"LargestDimensions", Valid24, Both(Set32(kWidthAt, 0x7FFFFFFF), Set32(kHeightAt, 0x7FFFFFFF)), Outcome::Empty},
	{"SizeOverflows32Bits", Valid24, Both(Set32(kWidthAt, 65536), Set32(kHeightAt, 65536)), Outcome::Empty},
	{"RowBitsOverflow32Bits", Valid24, Both(Set32(kWidthAt, 0x7FFFFFFF), Set16(kBitCountAt, 32)), Outcome::Empty},
	{"TallerThanTheFile", Valid24, Both(Set32(kWidthAt, 1), Set32(kHeightAt, 0x7FFFFFFF)), Outcome::Empty},
	{"PixelOffsetAtEnd", Valid24, [](Bytes& b) { Put32(b, kPixelOffsetAt, uint32_t(b.size())); }, Outcome::Empty},
	{"PixelOffsetLargest", Valid24, Set32(kPixelOffsetAt, 0xFFFFFFFF), Outcome::Empty},
	{"PixelOffsetLeavesTooFewRows", Valid24, Set32(kPixelOffsetAt, 54 + 112), Outcome::Empty},
	{"PixelOffsetZeroMeansAfterHeaders", Valid24, Set32(kPixelOffsetAt, 0), Outcome::Loads},
	{"HeaderSizeZero", Valid24, Set32(kHeaderSizeAt, 0), Outcome::Empty},
	{"HeaderSizeEleven", Valid24, Set32(kHeaderSizeAt, 11), Outcome::Empty},
	{"HeaderSize200", Valid24, Set32(kHeaderSizeAt, 200), Outcome::Empty},
	{"HeaderSizeLargest", Valid24, Set32(kHeaderSizeAt, 0xFFFFFFFF), Outcome::Empty},
	{"HeaderPastTheFile", Valid24, Both(Cut(60), Set32(kHeaderSizeAt, 64)), Outcome::Empty},
	{"BitCountZero", Valid24, Set16(kBitCountAt, 0), Outcome::Empty},
	{"BitCountTwo", Valid24, Set16(kBitCountAt, 2), Outcome::Empty},
	{"BitCount64", Valid24, Set16(kBitCountAt, 64), Outcome::Empty},
	{"CompressionJpeg", Valid24, Set32(kCompressionAt, 4), Outcome::Empty},
	{"CompressionPng", Valid24, Set32(kCompressionAt, 5), Outcome::Empty},
	{"CompressionUnknown", Valid24, Set32(kCompressionAt, 0x1000), Outcome::Empty},
	{"BitFieldsOn24Bits", Valid24, Set32(kCompressionAt, 3), Outcome::Empty},
	{"Rle8On24Bits", Valid24, Set32(kCompressionAt, 1), Outcome::Empty},
	{"Rle4On8Bits", Valid8, Set32(kCompressionAt, 2), Outcome::Empty},
	{"NoSignatureNoHeaderSize", Valid24, Set32(0, 0x12345678), Outcome::Empty},
	{"ColorsUsedHuge", Valid8, Set32(kColorsUsedAt, 0x7FFFFFFF), Outcome::Loads},
	{"CutInPalette", Valid8, Cut(54 + 500), Outcome::Empty},
	{"PixelOffsetInsidePalette", Valid8, Set32(kPixelOffsetAt, 54 + 64), Outcome::Loads},
	{"PixelOffsetInsideHeader", Valid8, Set32(kPixelOffsetAt, 20), Outcome::Loads},
	{"PaletteFileWithoutFileHeaderCut", Valid8, [](Bytes& b) { b = Bytes(b.begin() + 14, b.begin() + 500); },
	 Outcome::Empty},
};

class BmpMalformed : public testing::TestWithParam<Malformed>
{
};

TEST_P(BmpMalformed, IsRefusedOrReadSafely)
{
	const Malformed& m = GetParam();
	Bytes file = m.base();
	m.edit(file);
	// An exact-size copy, so that AddressSanitizer sees any read past the end.
	const auto exact = std::make_unique<uint8_t[]>(file.size());
	std::copy(file.begin(), file.end(), exact.get());
	const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(std::span<const uint8_t>(exact.get(), file.size()));
	EXPECT_EQ(picture.empty(), m.outcome == Outcome::Empty);
	if (!picture.empty()) {
		EXPECT_EQ(picture.width(), uint32_t(kWidth));
		EXPECT_EQ(picture.height(), uint32_t(kHeight));
	}
}

INSTANTIATE_TEST_SUITE_P(Edited, BmpMalformed, testing::ValuesIn(kCases),
						 [](const testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

TEST(BmpMalformed, LyingPaletteCountLeavesTheRestBlack)
{
	Bytes file = Valid8();
	Put32(file, kColorsUsedAt, 2);
	const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(file);
	ASSERT_FALSE(picture.empty());
	EXPECT_EQ(picture.pixel(1, 0), (vestrel::kit::Rgb{1, 254, 0})); // index 1, from the file's palette
	EXPECT_EQ(picture.index(5, 0), 5);
	EXPECT_EQ(picture.pixel(5, 0), vestrel::kit::Rgb{}); // index 5, beyond the two entries
}

TEST(BmpMalformed, TopDownRowsLandBottomUp)
{
	Bytes file = Valid24();
	const vestrel::kit::Picture bottomUp = vestrel::kit::LoadBmp(file);
	Put32(file, kHeightAt, uint32_t(-kHeight));
	const vestrel::kit::Picture topDown = vestrel::kit::LoadBmp(file);
	ASSERT_FALSE(topDown.empty());
	for (uint32_t y = 0; y < uint32_t(kHeight); ++y)
		EXPECT_EQ(topDown.pixel(3, y), bottomUp.pixel(3, kHeight - 1 - y));
}

TEST(BmpMalformed, FilesThatAreNoBitmap)
{
	using namespace testing_support;
	const auto png = TempPath(".bmp");
	Convert({"-size", "8x8", "xc:red", "PNG:" + png.string()});
	EXPECT_TRUE(vestrel::kit::LoadBmp(png).empty());
	const auto empty = TempPath(".bmp");
	WriteFile(empty, {});
	EXPECT_TRUE(vestrel::kit::LoadBmp(empty).empty());
	EXPECT_TRUE(vestrel::kit::LoadBmp(TempDir() / "missing.bmp").empty());
	EXPECT_TRUE(vestrel::kit::LoadBmp(TempDir()).empty());
	// A FIFO without a writer would block a reading open forever.
	const auto fifo = TempPath(".bmp");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	EXPECT_TRUE(vestrel::kit::LoadBmp(fifo).empty());
	// The same bytes that load from memory load from a file of any name.
	const auto named = TempPath(".txt");
	WriteFile(named, Valid24());
	EXPECT_EQ(vestrel::kit::LoadBmp(named).width(), uint32_t(kWidth));
}

} // namespace

namespace {

/// A 1-bit bitmap of `width` × `height` whose rows are all there: small on disk, huge in pixels.
Bytes OneBitBmp(int32_t width, int32_t height)
{
	Bytes pixels(vestrel::kit::StoredRowBytes(uint32_t(width), 1) * std::size_t(height), 0xAA);
	return BuildBmp({width, height, 1, 0, 2, {{0, 0, 0}, {255, 255, 255}}, {}, std::move(pixels)});
}

std::vector<vestrel::kit::Rgb> Grays()
{
	std::vector<vestrel::kit::Rgb> palette;
	for (int i = 0; i < 256; i += 17)
		palette.push_back({uint8_t(i), uint8_t(i), uint8_t(i)});
	return palette;
}

/// RLE8 with `runs` full runs and an end of line per row: about one data byte per 1024 stored bytes, the most
/// a compressed file may claim, so only the pixel cap stands between a small file and a huge picture.
Bytes Rle8Bmp(int32_t width, int32_t height, int runs)
{
	Bytes row;
	for (int i = 0; i < runs; ++i)
		row.insert(row.end(), {255, uint8_t(i % 16)});
	row.insert(row.end(), {0, 0});
	Bytes data;
	data.reserve(row.size() * std::size_t(height) + 2);
	for (int32_t y = 0; y < height; ++y)
		data.insert(data.end(), row.begin(), row.end());
	data.insert(data.end(), {0, 1});
	return BuildBmp({width, height, 8, 1, 16, Grays(), {}, std::move(data)});
}

/// Headers promising rows that are not there.
Bytes HeadersOnly(int32_t width, int32_t height, uint16_t bitCount)
{
	Bytes file =
		BuildBmp({width, height, bitCount, 0, 0, bitCount <= 8 ? Grays() : std::vector<vestrel::kit::Rgb>{}, {}, {}});
	Put32(file, 34, uint32_t(vestrel::kit::StoredRowBytes(uint32_t(width), bitCount) * std::size_t(std::abs(height))));
	return file;
}

/// The files that cost the most memory or reading for their size (tools/bmp_worst_cases.py writes the same
/// ones for bench/worst_cases.sh and the fuzzer's dictionary).
struct WorstCase
{
	const char* name;
	std::function<Bytes()> bytes;
	uint32_t width = 0, height = 0; ///< of the picture read; 0 when the file is refused
	std::size_t fileSize = 0;       ///< when set, the file holds `bytes` and then zeros up to this size
};

} // namespace

TEST(BmpMalformed, WorstCasesAreRefusedOrReadWithinThePixelCap)
{
	const WorstCase cases[] = {
		{"1-bit at the cap, 12.5 MB", [] { return OneBitBmp(10000, 10000); }, 10000, 10000},
		{"1-bit one column over", [] { return OneBitBmp(10001, 10000); }},
		{"1-bit long and thin", [] { return OneBitBmp(100000, 1001); }},
		{"RLE8 at the cap in 100 KB", [] { return Rle8Bmp(10000, 10000, 4); }, 10000, 10000},
		{"RLE8 of 132 megapixels in 138 KB", [] { return Rle8Bmp(11500, 11500, 5); }},
		{"24-bit headers one column over", [] { return HeadersOnly(10001, 10000, 24); }},
		{"8-bit top-down headers one row over", [] { return HeadersOnly(10000, -10001, 8); }},
		{"300 MB that is no bitmap", [] { return Bytes{'n', 'o', ' ', 'b', 'i', 't', 'm', 'a', 'p'}; }, 0, 0,
		 std::size_t{300} << 20},
	};
	for (const WorstCase& c : cases) {
		SCOPED_TRACE(c.name);
		const Bytes file = c.bytes();
		const bool loads = c.width != 0;
		if (c.fileSize == 0) {
			const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(file);
			ASSERT_EQ(picture.empty(), !loads);
			EXPECT_EQ(picture.width(), c.width);
			EXPECT_EQ(picture.height(), c.height);
		}
		const auto path = testing_support::TempPath(".bmp");
		testing_support::WriteFile(path, file);
		if (c.fileSize != 0)
			std::filesystem::resize_file(path, c.fileSize); // sparse: costs the test no disk
		const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(path);
		ASSERT_EQ(picture.empty(), !loads);
		EXPECT_EQ(picture.width(), c.width);
		EXPECT_EQ(picture.height(), c.height);
		std::filesystem::remove(path);
	}
	EXPECT_FALSE(vestrel::kit::Picture::CanCreate(20000, 5001, 1, false));
	EXPECT_TRUE(vestrel::kit::Picture::CreatePalette(20000, 5001, 1, {{0, 0, 0}, {255, 255, 255}}).empty());
}
