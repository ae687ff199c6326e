// Every bitmap variant ImageMagick and zint write, read back and compared pixel by pixel.

#include "BmpBytes.h"
#include "Reference.h"
#include "kit/BmpReader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace kit_test;
using testing_support::Convert;
using testing_support::ReadFile;
using testing_support::TempPath;
using testing_support::WriteFile;

namespace {

// Odd sizes, so that every bit depth has row padding and a partly used last byte.
constexpr uint32_t kWidth = 37;
// At a width of 37, a 24-bit row has 111 bytes and is stored in 112; a 1-bit row has 5 bytes, the
// last holding 5 pixels, and is stored in 8. A height unlike the width lets swapped dimensions
// show.
constexpr uint32_t kHeight = 23;

// Whether the source picture keeps its alpha channel; MakeSource writes the same noise either way
// and drops the alpha for Colour.
enum class Source { Colour, ColourAlpha };

/// A deterministic picture: gradients with noise, so that neighbouring pixels differ.
std::filesystem::path MakeSource(Source source)
{
	// Each source is made once per process and its path handed out again, so variants run together
	// share one PNG.
	static std::map<Source, std::filesystem::path> made;
	if (auto it = made.find(source); it != made.end())
		return it->second;
	std::vector<uint8_t> raw;
	uint32_t seed = 12345;
	auto noise = [&] {
		// The unsigned product wraps at 32 bits, which is intended. The top byte is returned
		// because the low bits of such a generator repeat after short periods. The fixed seed
		// gives the same picture on every run.
		seed = seed * 1103515245 + 12345;
		return uint8_t(seed >> 24);
	};
	for (uint32_t y = 0; y < kHeight; ++y)
		for (uint32_t x = 0; x < kWidth; ++x) {
			// Red rises with x, from 0 to 248 at x 36, and green with y, from 0 to 243 at y 22;
			// blue and alpha are noise. The push order must stay red, green, blue, alpha, as the
			// rgba: input below expects.
			raw.push_back(uint8_t(x * 255 / kWidth));
			raw.push_back(uint8_t(y * 255 / kHeight));
			raw.push_back(noise());
			raw.push_back(uint8_t(std::max<int>(1, noise()))); // some tools drop colour at alpha 0
		}
	const auto rgba = TempPath(".rgba");
	WriteFile(rgba, raw);
	const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
	const auto png = TempPath(".png");
	// Raw samples carry no header, so size and depth must come before the input they describe.
	std::vector<std::string> args{"-size", size, "-depth", "8", "rgba:" + rgba.string()};
	if (source == Source::Colour)
		args.insert(args.end(), {"-alpha", "off"});
	args.push_back(png.string());
	Convert(args);
	return made[source] = png;
}

using Edit = std::function<Bytes(const Bytes&)>;

Bytes Unchanged(const Bytes& f)
{
	return f;
}
// With compression 0 and a 40-byte header the file carries no channel masks, so the reader has to
// assume 5 bits per channel. Only pixels written as RGB555 keep their colours through this edit.
Bytes Plain16(const Bytes& f)
{
	Bytes b = ResizeInfoHeader(f, 40);
	Put32(b, kCompressionAt, 0);
	return b;
}
// Compression 6 announces four masks after the 40-byte header, the fourth for alpha, where
// compression 3 has three.
Bytes AlphaBitFields(const Bytes& f)
{
	Bytes b = ResizeInfoHeader(f, 40, 4);
	Put32(b, kCompressionAt, 6);
	return b;
}

struct Variant
{
	const char* name;
	Source source;
	// The last entry must be the format prefix, since the test joins the output path to it; the
	// entries before it are passed as they are. The list must not be empty.
	std::vector<std::string> options; ///< ImageMagick options and output format
	Edit edit;
	// Applied after the edit and after the header checks, whose offsets count from the start of
	// the file header.
	bool stripFileHeader;
	// What the final file must be, so that each row really tests the variant it names.
	uint32_t headerSize;
	int bitCount;
	// 0: none, 1: RLE8, 2: RLE4, 3: channel masks, 6: masks with alpha. Headers too short for the
	// field count as 0.
	uint32_t compression;
	int tolerance = 0;       ///< colour difference allowed (ImageMagick widens 5 and 6-bit channels its own way)
	int alphaTolerance = -1; ///< -1: the picture has no alpha plane
};

// The values are positional, and a row that leaves out the tolerances demands exact colours and no
// alpha plane. Info8Rle8 is compressed by ImageMagick, while Info8Rle8Absolute and the RLE4 rows
// start uncompressed and go through CompressRle. The Info32Plain rows expect an alpha plane
// although their headers have no alpha mask.
const Variant kVariants[] = {
	{"Core24", Source::Colour, {"BMP2:"}, Unchanged, false, 12, 24, 0},
	{"Info24", Source::Colour, {"BMP3:"}, Unchanged, false, 40, 24, 0},
	{"V5_24", Source::Colour, {"BMP:"}, Unchanged, false, 124, 24, 0},
	{"Info24TopDown", Source::Colour, {"BMP3:"}, MakeTopDown, false, 40, 24, 0},
	{"V5_24NoFileHeader", Source::Colour, {"BMP:"}, Unchanged, true, 124, 24, 0},
	{"Os2_64_24", Source::Colour, {"BMP3:"}, [](const Bytes& f) { return ResizeInfoHeader(f, 64); }, false, 64, 24, 0},
	{"Os2_16_24", Source::Colour, {"BMP3:"}, [](const Bytes& f) { return ResizeInfoHeader(f, 16); }, false, 16, 24, 0},
	{"Core1", Source::Colour, {"-colors", "2", "-type", "palette", "BMP2:"}, Unchanged, false, 12, 1, 0},
	{"Info1", Source::Colour, {"-colors", "2", "-type", "palette", "BMP3:"}, Unchanged, false, 40, 1, 0},
	{"Info1TopDown", Source::Colour, {"-colors", "2", "-type", "palette", "BMP3:"}, MakeTopDown, false, 40, 1, 0},
	{"Core4", Source::Colour, {"-colors", "16", "-type", "palette", "BMP2:"}, Unchanged, false, 12, 4, 0},
	{"Info4", Source::Colour, {"-colors", "16", "-type", "palette", "BMP3:"}, Unchanged, false, 40, 4, 0},
	{"Info4Rle4", Source::Colour, {"-colors", "16", "-type", "palette", "BMP3:"}, CompressRle, false, 40, 4, 2},
	{"Info4Rle4NoFileHeader",
	 Source::Colour,
	 {"-colors", "16", "-type", "palette", "BMP3:"},
	 CompressRle,
	 true,
	 40,
	 4,
	 2},
	{"Core8", Source::Colour, {"-colors", "200", "-type", "palette", "BMP2:"}, Unchanged, false, 12, 8, 0},
	{"Info8",
	 Source::Colour,
	 {"-colors", "200", "-type", "palette", "-compress", "none", "BMP3:"},
	 Unchanged,
	 false,
	 40,
	 8,
	 0},
	{"Info8TopDown",
	 Source::Colour,
	 {"-colors", "200", "-type", "palette", "-compress", "none", "BMP3:"},
	 MakeTopDown,
	 false,
	 40,
	 8,
	 0},
	{"Info8NoFileHeader",
	 Source::Colour,
	 {"-colors", "200", "-type", "palette", "-compress", "none", "BMP3:"},
	 Unchanged,
	 true,
	 40,
	 8,
	 0},
	{"Info8Rle8",
	 Source::Colour,
	 {"-colors", "200", "-type", "palette", "-compress", "RLE", "BMP3:"},
	 Unchanged,
	 false,
	 40,
	 8,
	 1},
	{"V5_8Rle8",
	 Source::Colour,
	 {"-colors", "200", "-type", "palette", "-compress", "RLE", "BMP:"},
	 Unchanged,
	 false,
	 124,
	 8,
	 1},
	{"Info8Rle8Absolute",
	 Source::Colour,
	 {"-colors", "200", "-type", "palette", "-compress", "none", "BMP3:"},
	 CompressRle,
	 false,
	 40,
	 8,
	 1},
	{"V5_16Rgb565", Source::Colour, {"-define", "bmp:subtype=RGB565", "BMP:"}, Unchanged, false, 124, 16, 3, 1},
	{"V5_16Rgb555", Source::Colour, {"-define", "bmp:subtype=RGB555", "BMP:"}, Unchanged, false, 124, 16, 3, 1},
	{"V4_16Rgb565",
	 Source::Colour,
	 {"-define", "bmp:subtype=RGB565", "BMP:"},
	 [](const Bytes& f) { return ResizeInfoHeader(f, 108); },
	 false,
	 108,
	 16,
	 3,
	 1},
	{"V3_16Rgb565",
	 Source::Colour,
	 {"-define", "bmp:subtype=RGB565", "BMP:"},
	 [](const Bytes& f) { return ResizeInfoHeader(f, 56); },
	 false,
	 56,
	 16,
	 3,
	 1},
	{"Info16Rgb565Masks",
	 Source::Colour,
	 {"-define", "bmp:subtype=RGB565", "BMP:"},
	 [](const Bytes& f) { return ResizeInfoHeader(f, 40, 3); },
	 false,
	 40,
	 16,
	 3,
	 1},
	{"Info16Plain555", Source::Colour, {"-define", "bmp:subtype=RGB555", "BMP:"}, Plain16, false, 40, 16, 0, 1},
	// ImageMagick reads a set 1-bit alpha as 128, where the largest value means opaque (255).
	{"V5_16Argb1555",
	 Source::ColourAlpha,
	 {"-define", "bmp:subtype=ARGB1555", "BMP:"},
	 Unchanged,
	 false,
	 124,
	 16,
	 3,
	 1,
	 127},
	{"V5_32Argb8888",
	 Source::ColourAlpha,
	 {"-define", "bmp:subtype=ARGB8888", "BMP:"},
	 Unchanged,
	 false,
	 124,
	 32,
	 3,
	 0,
	 0},
	{"V5_32Argb8888NoFileHeader",
	 Source::ColourAlpha,
	 {"-define", "bmp:subtype=ARGB8888", "BMP:"},
	 Unchanged,
	 true,
	 124,
	 32,
	 3,
	 0,
	 0},
	{"Info32AlphaBitFields",
	 Source::ColourAlpha,
	 {"-define", "bmp:subtype=ARGB8888", "BMP:"},
	 AlphaBitFields,
	 false,
	 40,
	 32,
	 6,
	 0,
	 0},
	{"Info32Plain", Source::ColourAlpha, {"-define", "bmp3:alpha=true", "BMP3:"}, Unchanged, false, 40, 32, 0, 0, 0},
	{"Info32PlainTopDown",
	 Source::ColourAlpha,
	 {"-define", "bmp3:alpha=true", "BMP3:"},
	 MakeTopDown,
	 false,
	 40,
	 32,
	 0,
	 0,
	 0},
};

void PrintTo(const Variant& v, std::ostream* os)
{
	*os << v.name;
}

class BmpVariant : public testing::TestWithParam<Variant>
{
};

TEST_P(BmpVariant, ReadsLikeImageMagick)
{
	const Variant& v = GetParam();
	const auto source = MakeSource(v.source);
	const auto written = TempPath(".bmp");
	std::vector<std::string> args{source.string()};
	args.insert(args.end(), v.options.begin(), v.options.end() - 1);
	args.push_back(v.options.back() + written.string());
	Convert(args);

	Bytes file = v.edit(ReadFile(written));
	// These three checks stop a row from passing on another variant, should ImageMagick choose a
	// different header, depth or compression from the one the row names.
	const uint32_t headerSize = Get32(file, kHeaderSizeAt);
	ASSERT_EQ(headerSize, v.headerSize);
	// The 12-byte header has 16-bit width and height, so its bit count lies at 14 + 10 = 24,
	// earlier than in the longer headers.
	ASSERT_EQ(headerSize == 12 ? Get16(file, 24) : Get16(file, kBitCountAt), v.bitCount);
	// The compression field fills bytes 16 to 19 of the header, so the 12 and 16-byte headers end
	// before it.
	ASSERT_EQ(headerSize < 20 ? 0 : Get32(file, kCompressionAt), v.compression);
	if (v.stripFileHeader)
		file = StripFileHeader(file);

	// A misleading name must not matter, and the reference sees the file as the reader does.
	const auto path = TempPath(".png");
	WriteFile(path, file);
	const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(path);
	ASSERT_FALSE(picture.empty());
	// Palette pictures keep their depth; 16, 24 and 32-bit files all become 24-bit colour, with
	// alpha reported separately.
	EXPECT_EQ(picture.bitsPerPixel(), v.bitCount <= 8 ? v.bitCount : 24);
	EXPECT_EQ(picture.hasAlpha(), v.alphaTolerance >= 0);

	// The reference is ImageMagick's reading of the file it wrote, before any edit.
	const Reference reference = ReadReference(written);
	ASSERT_GT(reference.width, 0u);
	// The result is a text, empty when the pictures agree. As the reference predates the edit, an
	// edit may change the layout but must leave the picture the same.
	EXPECT_EQ(CompareWithReference(picture, reference, v.tolerance, v.alphaTolerance), "");
}

INSTANTIATE_TEST_SUITE_P(ImageMagick, BmpVariant, testing::ValuesIn(kVariants),
						 [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

// Three stored samples and two symbols written now by zint must match ImageMagick's reading
// exactly, with a tolerance of 0. An unreadable file ends the whole test, and the trace names it.
TEST(BmpVariant, ZintSymbolsReadAsOneBitPictures)
{
	std::vector<std::filesystem::path> files;
	for (const char* name : {"qrcode.bmp", "pdf417.bmp", "ean13.bmp"})
		files.push_back(testing_support::SourceDir() / "samples" / name);
	files.push_back(testing_support::Zint({"-b", "20", "-d", "Vestrel 123"}, TempPath(".bmp")));
	files.push_back(testing_support::Zint({"-b", "71", "-d", "kit", "--scale=3"}, TempPath(".bmp")));
	for (const auto& f : files) {
		SCOPED_TRACE(f.string());
		const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(f);
		ASSERT_FALSE(picture.empty());
		EXPECT_EQ(picture.bitsPerPixel(), 1);
		EXPECT_EQ(CompareWithReference(picture, ReadReference(f), 0), "");
	}
}

} // namespace
