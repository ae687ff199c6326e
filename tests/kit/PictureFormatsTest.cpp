// The picture format readers on files ImageMagick writes: every pixel against the same picture
// written as a bitmap, damaged files, transparency, and sizes beyond the limit.

#include "kit/BmpReader.h"
#include "kit/formats/PictureFile.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace testing_support;

namespace {

using Bytes = std::vector<unsigned char>;

vestrel::kit::LoadedPicture Load(const Bytes& bytes, const vestrel::kit::LoadLimits& limits = {})
{
	return vestrel::kit::LoadPicture(std::span<const uint8_t>(bytes.data(), bytes.size()), limits);
}

// Four coloured blocks on a gradient: any flip, mirror or channel swap shows.
const std::filesystem::path& ColourReference()
{
	static const std::filesystem::path path = [] {
		const auto file = TempPath(".png");
		Convert({"-size", "37x23", "gradient:white-navy", "-fill", "red", "-draw", "rectangle 0,0 9,5", "-fill", "lime",
				 "-draw", "rectangle 27,0 36,7", "-fill", "black", "-draw", "rectangle 0,17 5,22",
				 "PNG24:" + file.string()});
		return file;
	}();
	return path;
}

const std::filesystem::path& GrayReference()
{
	static const std::filesystem::path path = [] {
		const auto file = TempPath(".png");
		Convert({ColourReference().string(), "-colorspace", "Gray", "PNG8:" + file.string()});
		return file;
	}();
	return path;
}

// A picture whose left half is opaque black and right half fully transparent.
const std::filesystem::path& HalfTransparent()
{
	static const std::filesystem::path path = [] {
		const auto file = TempPath(".png");
		Convert({"-size", "16x8", "xc:none", "-fill", "black", "-draw", "rectangle 0,0 7,7", "PNG32:" + file.string()});
		return file;
	}();
	return path;
}

struct FormatCase
{
	const char* name;
	vestrel::kit::PictureFormat format;
	bool grey;                      ///< from the grey reference, read as an 8-bit grey picture
	std::vector<std::string> write; ///< ImageMagick options and output prefix
	double tolerance;               ///< mean difference per channel; lossy formats differ a little
};

const std::vector<FormatCase>& FormatCases()
{
	static const std::vector<FormatCase> cases{
		{"png-rgb", vestrel::kit::PictureFormat::Png, false, {"PNG24:"}, 0},
		{"png-palette-interlaced", vestrel::kit::PictureFormat::Png, false, {"-interlace", "PNG", "PNG8:"}, 0},
		{"png-grey-16", vestrel::kit::PictureFormat::Png, true, {"-depth", "16", "PNG:"}, 0},
		{"jpeg", vestrel::kit::PictureFormat::Jpeg, false, {"-quality", "95", "JPEG:"}, 4},
		{"jpeg-progressive",
		 vestrel::kit::PictureFormat::Jpeg,
		 false,
		 {"-quality", "95", "-interlace", "Plane", "JPEG:"},
		 4},
		{"jpeg-grey", vestrel::kit::PictureFormat::Jpeg, true, {"-quality", "95", "JPEG:"}, 3},
		{"jpeg-cmyk", vestrel::kit::PictureFormat::Jpeg, false, {"-quality", "95", "-colorspace", "CMYK", "JPEG:"}, 6},
		{"gif", vestrel::kit::PictureFormat::Gif, false, {"GIF:"}, 0},
		{"gif-interlaced", vestrel::kit::PictureFormat::Gif, false, {"-interlace", "GIF", "GIF:"}, 0},
		{"ppm-raw", vestrel::kit::PictureFormat::Pnm, false, {"PPM:"}, 0},
		{"ppm-plain-16", vestrel::kit::PictureFormat::Pnm, false, {"-depth", "16", "-compress", "none", "PPM:"}, 0},
		{"pgm-raw-16", vestrel::kit::PictureFormat::Pnm, true, {"-depth", "16", "PGM:"}, 0},
		{"pgm-plain", vestrel::kit::PictureFormat::Pnm, true, {"-compress", "none", "PGM:"}, 0},
		{"pbm-raw", vestrel::kit::PictureFormat::Pnm, true, {"PBM:"}, 0},
		{"pbm-plain", vestrel::kit::PictureFormat::Pnm, true, {"-compress", "none", "PBM:"}, 0},
		{"tiff-lzw", vestrel::kit::PictureFormat::Tiff, false, {"-compress", "LZW", "TIFF:"}, 0},
		{"tiff-grey-tiled",
		 vestrel::kit::PictureFormat::Tiff,
		 true,
		 {"-define", "tiff:tile-geometry=16x16", "TIFF:"},
		 0},
		{"tiff-big-endian", vestrel::kit::PictureFormat::Tiff, false, {"-endian", "MSB", "TIFF:"}, 0},
		{"webp-lossless", vestrel::kit::PictureFormat::WebP, false, {"-define", "webp:lossless=true", "WEBP:"}, 0},
		{"webp-lossy", vestrel::kit::PictureFormat::WebP, false, {"-quality", "95", "WEBP:"}, 6},
	};
	return cases;
}

std::filesystem::path Written(const FormatCase& c)
{
	auto args = c.write;
	const auto out = TempPath(std::string(".") + c.name);
	args.back() += out.string();
	args.insert(args.begin(), (c.grey ? GrayReference() : ColourReference()).string());
	Convert(args);
	return out;
}

vestrel::kit::Picture AsBitmap(const std::filesystem::path& picture)
{
	const auto bmp = TempPath(".bmp");
	Convert({picture.string(), "-type", "TrueColor", "BMP3:" + bmp.string()});
	return vestrel::kit::LoadBmp(bmp);
}

/// The mean difference per channel of two pictures of one size.
double MeanDifference(const vestrel::kit::Picture& got, const vestrel::kit::Picture& expected)
{
	double total = 0;
	for (uint32_t y = 0; y < got.height(); ++y)
		for (uint32_t x = 0; x < got.width(); ++x) {
			const vestrel::kit::Rgb a = got.pixel(x, y), b = expected.pixel(x, y);
			total += std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
		}
	return total / (3.0 * got.width() * got.height());
}

} // namespace

// ImageMagick's own reading of each file, written as a bitmap, is the independent answer.
TEST(PictureFormats, EveryPixelAsImageMagickReadsIt)
{
	for (const FormatCase& c : FormatCases()) {
		SCOPED_TRACE(c.name);
		const auto file = Written(c);
		const vestrel::kit::LoadedPicture loaded = Load(ReadFile(file));
		ASSERT_EQ(loaded.error.text, "");
		EXPECT_EQ(loaded.format, c.format);
		const vestrel::kit::Picture expected = AsBitmap(file);
		const vestrel::kit::Picture& got = loaded.picture;
		ASSERT_EQ(got.width(), 37u);
		ASSERT_EQ(got.width(), expected.width());
		ASSERT_EQ(got.height(), expected.height());
		if (c.grey) {
			EXPECT_EQ(got.bitsPerPixel(), 8);
			EXPECT_EQ(got.palette()[200], (vestrel::kit::Rgb{200, 200, 200}));
		} else {
			EXPECT_EQ(got.bitsPerPixel(), 24);
		}
		EXPECT_LE(MeanDifference(got, expected), c.tolerance);
	}
}

TEST(PictureFormats, DamagedFilesSayWhatIsWrong)
{
	std::vector<std::pair<std::string, Bytes>> files;
	for (const FormatCase& c : FormatCases())
		files.emplace_back(c.name, ReadFile(Written(c)));
	const auto bmp = TempPath(".bmp");
	Convert({ColourReference().string(), "BMP3:" + bmp.string()});
	files.emplace_back("bmp", ReadFile(bmp));
	for (auto& [name, bytes] : files) {
		SCOPED_TRACE(name);
		const std::string format(vestrel::kit::FormatName(vestrel::kit::DetectFormat(bytes)));
		// Cut short, and with the signature alone.
		for (const std::size_t keep : {bytes.size() * 2 / 3, std::size_t(16)}) {
			const vestrel::kit::LoadedPicture loaded = Load(Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep)));
			EXPECT_TRUE(loaded.picture.empty());
			EXPECT_EQ(loaded.error.text.rfind("damaged ", 0), 0u) << keep << ": " << loaded.error.text;
			EXPECT_NE(loaded.error.text.find(format + " picture"), std::string::npos) << loaded.error.text;
		}
	}
}

TEST(PictureFormats, TransparentPixelsShowWhite)
{
	const std::vector<std::vector<std::string>> writers{{"PNG32:"},
														{"PNG8:"},
														{"-interlace", "PNG", "PNG32:"},
														{"-interlace", "PNG", "-depth", "16", "PNG64:"},
														{"GIF:"},
														{"-define", "webp:lossless=true", "WEBP:"},
														{"-alpha", "on", "TIFF:"}};
	for (auto args : writers) {
		SCOPED_TRACE(args.back());
		const auto out = TempPath(".alpha");
		args.back() += out.string();
		args.insert(args.begin(), HalfTransparent().string());
		Convert(args);
		const vestrel::kit::LoadedPicture loaded = Load(ReadFile(out));
		ASSERT_EQ(loaded.error.text, "");
		for (uint32_t y = 0; y < 8; ++y) {
			EXPECT_EQ(loaded.picture.pixel(2, y), (vestrel::kit::Rgb{0, 0, 0}));
			EXPECT_EQ(loaded.picture.pixel(12, y), (vestrel::kit::Rgb{255, 255, 255}));
		}
	}
}

TEST(PictureFormats, SizesBeyondTheLimitAreRefusedFirst)
{
	const vestrel::kit::LoadLimits tiny{800};
	for (const FormatCase& c : FormatCases()) {
		SCOPED_TRACE(c.name);
		const vestrel::kit::LoadedPicture loaded = Load(ReadFile(Written(c)), tiny);
		EXPECT_EQ(loaded.error.text.rfind("picture too large (37x23 pixels", 0), 0u) << loaded.error.text;
	}
	// Headers that claim gigabytes in a few bytes.
	const std::string pnm = "P5 200000 100000 255\n";
	const Bytes gif{'G',  'I',  'F',  '8',  '9',  'a', 0xFF, 0xFF, 0xFF, 0xFF, 0,   0, 0, 0x2C, 0,    0, 0,   0,
					0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0,   0,    0,    255,  255,  255, 2, 2, 0x44, 0x01, 0, 0x3B};
	for (const Bytes& liar : {Bytes(pnm.begin(), pnm.end()), gif}) {
		const vestrel::kit::LoadedPicture loaded = Load(liar);
		EXPECT_EQ(loaded.error.text.rfind("picture too large", 0), 0u) << loaded.error.text;
	}
}

TEST(PictureFormats, FormatComesFromTheBytes)
{
	EXPECT_EQ(Load({}).error.text, "empty file");
	const std::string text = "just some text\n";
	const vestrel::kit::LoadedPicture unknown = Load(Bytes(text.begin(), text.end()));
	EXPECT_EQ(unknown.error.text.rfind("not a picture in a format read here (BMP, PNG,", 0), 0u) << unknown.error.text;
	EXPECT_EQ(unknown.format, vestrel::kit::PictureFormat::Unknown);

	// A bitmap without its file header has no signature, yet the kit reads it.
	const auto bmp = TempPath(".bmp");
	Convert({ColourReference().string(), "-type", "TrueColor", "BMP3:" + bmp.string()});
	const Bytes whole = ReadFile(bmp);
	const vestrel::kit::LoadedPicture headerless = Load(Bytes(whole.begin() + 14, whole.end()));
	EXPECT_EQ(headerless.error.text, "");
	EXPECT_EQ(headerless.format, vestrel::kit::PictureFormat::Bmp);
	EXPECT_EQ(headerless.picture.width(), 37u);

	// "RIFF" alone is any RIFF file; a PNM needs its digit and a blank.
	for (const std::string& odd :
		 {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), std::string("P9 3 3 255\n"), std::string("P6x")}) {
		EXPECT_EQ(vestrel::kit::DetectFormat(std::span(reinterpret_cast<const uint8_t*>(odd.data()), odd.size())),
				  vestrel::kit::PictureFormat::Unknown)
			<< odd;
	}
}

namespace {

void PutLe(Bytes& bytes, uint64_t value, unsigned size)
{
	for (unsigned i = 0; i < size; ++i)
		bytes.push_back(uint8_t(value >> (8 * i)));
}

/// A little-endian TIFF whose one directory declares a grey picture of width × height in one strip at
/// `stripOffset` of `stripBytes`, followed by `dataBytes` zeros.
Bytes GreyTiff(uint32_t width, uint32_t height, uint16_t compression, uint32_t stripOffset, uint32_t stripBytes,
			   std::size_t dataBytes)
{
	const std::vector<std::pair<uint16_t, uint32_t>> tags{{256, width},       {257, height}, {258, 8},
														  {259, compression}, {262, 1},      {273, stripOffset},
														  {277, 1},           {278, height}, {279, stripBytes}};
	Bytes tiff{'I', 'I', 42, 0};
	PutLe(tiff, 8, 4);
	PutLe(tiff, tags.size(), 2);
	for (const auto& [tag, value] : tags) {
		const bool shortValue = tag == 258 || tag == 259 || tag == 262 || tag == 277;
		PutLe(tiff, tag, 2);
		PutLe(tiff, shortValue ? 3 : 4, 2); // SHORT or LONG
		PutLe(tiff, 1, 4);
		PutLe(tiff, value, 4);
	}
	PutLe(tiff, 0, 4);
	tiff.resize(tiff.size() + dataBytes);
	return tiff;
}

Bytes Text(const std::string& text)
{
	return Bytes(text.begin(), text.end());
}

/// A GIF whose frame declares width × height and holds two bytes of codes.
Bytes GifFrame(uint16_t width, uint16_t height)
{
	Bytes gif = Text("GIF89a");
	PutLe(gif, width, 2);
	PutLe(gif, height, 2);
	gif.insert(gif.end(), {0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x2C, 0, 0, 0, 0});
	PutLe(gif, width, 2);
	PutLe(gif, height, 2);
	gif.insert(gif.end(), {0, 2, 2, 0x84, 0, 0, 0x3B});
	return gif;
}

/// ImageMagick's JPEG of `size` pixels of noise, its scan data cut to `keep` bytes and the picture ended there.
Bytes CutJpeg(const std::string& size, std::size_t keep)
{
	const auto file = TempPath(".jpg");
	Convert({"-seed", "5", "-size", size, "xc:", "+noise", "Random", "-quality", "90", "JPEG:" + file.string()});
	Bytes jpeg = ReadFile(file);
	const Bytes sos{0xFF, 0xDA};
	const auto scan = std::search(jpeg.begin(), jpeg.end(), sos.begin(), sos.end());
	EXPECT_NE(scan, jpeg.end());
	const std::size_t data = std::size_t(scan - jpeg.begin()) + 2 + (std::size_t{scan[2]} << 8 | scan[3]);
	jpeg.resize(data + keep);
	jpeg.insert(jpeg.end(), {0xFF, 0xD9});
	return jpeg;
}

/// The bytes padded with zeros to `size`.
Bytes Padded(Bytes bytes, std::size_t size)
{
	bytes.resize(size);
	return bytes;
}

/// A JPEG whose frame header declares width × height instead.
Bytes Resized(Bytes jpeg, uint16_t width, uint16_t height)
{
	const Bytes sof{0xFF, 0xC0};
	const auto frame = std::search(jpeg.begin(), jpeg.end(), sof.begin(), sof.end());
	EXPECT_NE(frame, jpeg.end());
	const std::ptrdiff_t at = frame - jpeg.begin();
	jpeg[std::size_t(at + 5)] = uint8_t(height >> 8), jpeg[std::size_t(at + 6)] = uint8_t(height);
	jpeg[std::size_t(at + 7)] = uint8_t(width >> 8), jpeg[std::size_t(at + 8)] = uint8_t(width);
	return jpeg;
}

} // namespace

TEST(PictureFormats, StartOfALargeFileSaysWhatTheWholeWouldSay)
{
	const auto bmp = TempPath(".bmp");
	Convert({"-seed", "3", "-size", "200x150", "plasma:", "-type", "TrueColor", "BMP3:" + bmp.string()});
	const auto png = TempPath(".png");
	Convert({"-seed", "3", "-size", "300x300", "xc:", "+noise", "Random", "PNG:" + png.string()});
	const Bytes bitmap = ReadFile(bmp);
	Bytes huge = bitmap;
	huge.resize(100 << 10);
	huge[18] = 0x20, huge[19] = 0x4E, huge[20] = 0, huge[21] = 0; // 20000 wide
	huge[22] = 0x20, huge[23] = 0x4E, huge[24] = 0, huge[25] = 0; // 20000 high
	const std::string text(100 << 10, 'x');
	const struct
	{
		const char* name;
		Bytes file;
		vestrel::kit::LoadFailure refused; ///< None: only the whole file can tell
	} cases[] = {
		{"zeros", Bytes(100 << 10, 0), vestrel::kit::LoadFailure::NotAPicture},
		{"text", Bytes(text.begin(), text.end()), vestrel::kit::LoadFailure::NotAPicture},
		{"bitmap too large", huge, vestrel::kit::LoadFailure::TooLarge},
		{"bitmap", bitmap, vestrel::kit::LoadFailure::None},
		{"bitmap without its file header", Bytes(bitmap.begin() + 14, bitmap.end()), vestrel::kit::LoadFailure::None},
		{"PNG", ReadFile(png), vestrel::kit::LoadFailure::None},
		// Every format's header: the rest would only be read to be refused, or never end on a stream.
		{"GIF too large", Padded(GifFrame(16000, 16000), 100 << 10), vestrel::kit::LoadFailure::TooLarge},
		{"JPEG too large", Padded(Resized(CutJpeg("300x200", 100), 16000, 16000), 100 << 10),
		 vestrel::kit::LoadFailure::TooLarge},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_GT(c.file.size(), vestrel::kit::kHeadBytes);
		const std::span<const uint8_t> head(c.file.data(), vestrel::kit::kHeadBytes);
		const vestrel::kit::LoadedPicture early = vestrel::kit::CheckHead(head, c.file.size());
		EXPECT_EQ(early.error.kind, c.refused) << early.error.text;
		const vestrel::kit::LoadedPicture whole = Load(c.file);
		if (c.refused == vestrel::kit::LoadFailure::None) {
			EXPECT_EQ(early.error.text, "");
			EXPECT_EQ(whole.error.text, "");
		} else {
			EXPECT_EQ(early.error.text, whole.error.text);
			EXPECT_EQ(early.error.kind, whole.error.kind);
		}
	}
	// A file no longer than the head is always read whole.
	EXPECT_EQ(vestrel::kit::CheckHead(std::span<const uint8_t>(huge.data(), vestrel::kit::kHeadBytes),
									  vestrel::kit::kHeadBytes)
				  .error.text,
			  "");
}

// The parallel jobs' memory budget judges a file by the size its head declares, before the rest is read.
TEST(PictureFormats, HeadsDeclareTheirSize)
{
	for (const FormatCase& c : FormatCases()) {
		SCOPED_TRACE(c.name);
		const Bytes bytes = ReadFile(Written(c));
		const std::optional<vestrel::kit::DeclaredSize> size = vestrel::kit::PeekSize(bytes, bytes.size());
		ASSERT_TRUE(size.has_value());
		EXPECT_EQ(size->width, 37u);
		EXPECT_EQ(size->height, 23u);
		EXPECT_EQ(size->bytesPerPixel, c.grey ? 1u : 3u);
		// Beside the picture: TIFF's RGBA raster, a progressive JPEG's coefficients (two bytes a sample, 4:2:0
		// here), a lossless WebP's own pixels; the others a few rows at most.
		const std::string name = c.name;
		const uint64_t pixels = 37 * 23;
		const uint64_t least = c.format == vestrel::kit::PictureFormat::Tiff ? 4 * pixels
							   : name == "jpeg-progressive"                  ? 3 * pixels
							   : name == "webp-lossless"                     ? 4 * pixels
																			 : 0;
		EXPECT_GE(size->readerBytes, least);
		if (least == 0) {
			EXPECT_LE(size->readerBytes, 3 * 37 * 8u);
		}
	}
	// The head of a large file is enough; what shows no picture declares nothing.
	const auto png = TempPath(".png");
	Convert({"-seed", "3", "-size", "400x300", "xc:", "+noise", "Random", "PNG24:" + png.string()});
	const Bytes large = ReadFile(png);
	ASSERT_GT(large.size(), vestrel::kit::kHeadBytes);
	const auto head =
		vestrel::kit::PeekSize(std::span<const uint8_t>(large.data(), vestrel::kit::kHeadBytes), large.size());
	ASSERT_TRUE(head.has_value());
	EXPECT_EQ(head->width * head->height, 400u * 300u);
	const std::string text = "just some text\n";
	EXPECT_FALSE(vestrel::kit::PeekSize(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 15));

	// Writers put a TIFF's directory after its pixels: the head names where, and the bytes read there declare.
	const auto tiff = TempPath(".tif");
	Convert({"-seed", "3", "-size", "400x300", "xc:", "+noise", "Random", "-compress", "Zip", tiff.string()});
	const Bytes whole = ReadFile(tiff);
	const std::span<const uint8_t> start(whole.data(), vestrel::kit::kHeadBytes);
	EXPECT_FALSE(vestrel::kit::PeekSize(start, whole.size()));
	const std::optional<uint64_t> offset = vestrel::kit::DirectoryOffset(start);
	ASSERT_TRUE(offset.has_value());
	ASSERT_LT(*offset, whole.size());
	const std::size_t windowBytes = std::min<std::size_t>(vestrel::kit::kHeadBytes, whole.size() - *offset);
	const auto declared = vestrel::kit::PeekSize(
		vestrel::kit::FileHead{start, whole.size(), {whole.data() + *offset, windowBytes}, *offset});
	ASSERT_TRUE(declared.has_value());
	EXPECT_EQ(declared->width * declared->height, 400u * 300u);
	EXPECT_GE(declared->readerBytes, 4u * 400 * 300);
	EXPECT_FALSE(
		vestrel::kit::DirectoryOffset(std::span<const uint8_t>(large.data(), vestrel::kit::kHeadBytes))); // the PNG
}

// libpng holds rows at the file's own depth: a picture of one long row is within the pixel limit, its rows not.
TEST(PictureFormats, PngRowsCountAgainstTheLimit)
{
	const auto png = TempPath(".png");
	Convert({"-size", "1000x1", "xc:none", "-depth", "16", "PNG64:" + png.string()});
	const Bytes bytes = ReadFile(png);
	// The picture takes 3000 bytes; two 16-bit RGBA rows and the one shown over white take 20000.
	const vestrel::kit::LoadedPicture refused = Load(bytes, vestrel::kit::LoadLimits{16000});
	EXPECT_EQ(refused.error.text.rfind("picture too large (1000x1 pixels; its rows alone", 0), 0u)
		<< refused.error.text;
	EXPECT_EQ(refused.error.kind, vestrel::kit::LoadFailure::TooLarge);
	const vestrel::kit::LoadedPicture read = Load(bytes, vestrel::kit::LoadLimits{24000});
	EXPECT_EQ(read.error.text, "");
	EXPECT_EQ(read.picture.pixel(999, 0), (vestrel::kit::Rgb{255, 255, 255}));
}

// A header may declare a picture of hundreds of megabytes in a file of a hundred bytes: the file must hold the data
// before the picture is made, or a few bytes would make every reader allocate for what is not there.
TEST(PictureFormats, DeclaredPixelsMustBeInTheFile)
{
	constexpr uint32_t kTiffHeader = 122; // GreyTiff's directory, where its strip starts
	const struct
	{
		const char* name;
		Bytes file;
		std::string reason;
	} cases[] = {
		{"raw PPM", Text("P6\n10000 10000\n255\n" + std::string(100, '\x80')),
		 "damaged PNM picture: the pixel data ends early"},
		{"raw 16-bit PGM, one byte short", Text("P5 10 10 65535\n" + std::string(199, '\0')),
		 "damaged PNM picture: the pixel data ends early"},
		{"raw PBM", Text("P4 10000 10000\n" + std::string(1000, '\xFF')),
		 "damaged PNM picture: the pixel data ends early"},
		{"plain PGM", Text("P2 10000 10000 255\n" + std::string(1000, '7')),
		 "damaged PNM picture: the pixel data ends early"},
		{"uncompressed TIFF", GreyTiff(10000, 10000, 1, kTiffHeader, 100000000, 100),
		 "damaged TIFF picture: the pixel data ends early"},
		{"deflated TIFF strip beyond the end", GreyTiff(10000, 10000, 8, 5000, 100, 100),
		 "damaged TIFF picture: strip 0 holds no data"},
		{"deflated TIFF strip of no bytes", GreyTiff(10000, 10000, 8, kTiffHeader, 0, 0),
		 "damaged TIFF picture: strip 0 holds no data"},
		// Compressed data can give so much and no more: deflate 1032 bytes a byte, LZW fewer than 4096.
		{"deflated TIFF strip of 1000 bytes", GreyTiff(10000, 10000, 8, kTiffHeader, 1000, 1000),
		 "damaged TIFF picture: the pixel data ends early"},
		{"LZW TIFF strip of 20000 bytes", GreyTiff(10000, 10000, 5, kTiffHeader, 20000, 20000),
		 "damaged TIFF picture: the pixel data ends early"},
		{"GIF frame of two bytes", GifFrame(10000, 10000), "damaged GIF picture: the pixel data ends early"},
		// A JPEG cut within its scan shows grey where its data end; one without scan data is no picture.
		{"JPEG without scan data", CutJpeg("300x200", 0), "damaged JPEG picture: no scan data"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const vestrel::kit::LoadedPicture loaded = Load(c.file);
		EXPECT_EQ(loaded.error.text, c.reason);
		EXPECT_EQ(loaded.error.kind, vestrel::kit::LoadFailure::NotAPicture);
		// The size is still what the head declares, for the memory budget.
		EXPECT_TRUE(vestrel::kit::PeekSize(c.file, c.file.size()).has_value());
	}
	// With the data there, the same headers read.
	const vestrel::kit::LoadedPicture pgm = Load(Text("P5 10 10 65535\n" + std::string(200, '\0')));
	EXPECT_EQ(pgm.error.text, "");
	const vestrel::kit::LoadedPicture tiff = Load(GreyTiff(100, 100, 1, kTiffHeader, 10000, 10000));
	EXPECT_EQ(tiff.error.text, "");
	EXPECT_EQ(tiff.picture.pixel(99, 99), (vestrel::kit::Rgb{0, 0, 0}));
	const vestrel::kit::LoadedPicture cut = Load(CutJpeg("300x200", 1000));
	EXPECT_EQ(cut.error.text, "");
	EXPECT_EQ(cut.picture.pixel(150, 0), (vestrel::kit::Rgb{128, 128, 128}));
	// And files compressed as far as their writers go: zlib's best on one colour is near deflate's bound.
	for (const std::string format : {"PNG:", "GIF:", "TIFF:"}) {
		SCOPED_TRACE(format);
		const auto flat = TempPath(".picture");
		Convert({"-size", "3000x3000", "xc:black", "-define", "png:compression-level=9", "-define", "png:color-type=0",
				 "-define", "png:bit-depth=8", "-compress", "Zip", format + flat.string()});
		const vestrel::kit::LoadedPicture read = Load(ReadFile(flat));
		EXPECT_EQ(read.error.text, "");
		EXPECT_EQ(read.picture.pixel(2999, 0), (vestrel::kit::Rgb{0, 0, 0}));
	}
}

namespace {

/// The image chunks of a still WebP file (alpha, then the bitstream), without the RIFF header.
Bytes ImageChunks(const Bytes& still)
{
	std::size_t at = 12;
	while (at + 8 <= still.size() &&
		   !std::equal(still.begin() + std::ptrdiff_t(at), still.begin() + std::ptrdiff_t(at + 3), "VP8") &&
		   !std::equal(still.begin() + std::ptrdiff_t(at), still.begin() + std::ptrdiff_t(at + 4), "ALPH")) {
		const uint32_t size = uint32_t(still[at + 4]) | uint32_t(still[at + 5]) << 8 | uint32_t(still[at + 6]) << 16 |
							  uint32_t(still[at + 7]) << 24;
		at += 8 + size + (size & 1);
	}
	return Bytes(still.begin() + std::ptrdiff_t(std::min(at, still.size())), still.end());
}

void PutChunk(Bytes& file, const char* name, const Bytes& payload)
{
	file.insert(file.end(), name, name + 4);
	PutLe(file, payload.size(), 4);
	file.insert(file.end(), payload.begin(), payload.end());
	if (payload.size() % 2)
		file.push_back(0);
}

/// An animation on a canvas of width × height whose one frame is `image` (image chunks) at (x, y).
Bytes Animation(uint32_t width, uint32_t height, const Bytes& image, uint32_t x, uint32_t y, uint32_t frameWidth,
				uint32_t frameHeight)
{
	Bytes canvas{0x12, 0, 0, 0}; // animation and alpha
	PutLe(canvas, width - 1, 3);
	PutLe(canvas, height - 1, 3);
	Bytes frame;
	for (const uint32_t value : {x / 2, y / 2, frameWidth - 1, frameHeight - 1, 100u})
		PutLe(frame, value, 3);
	frame.push_back(0);
	frame.insert(frame.end(), image.begin(), image.end());
	Bytes chunks;
	PutChunk(chunks, "VP8X", canvas);
	PutChunk(chunks, "ANIM", {255, 255, 255, 255, 0, 0});
	PutChunk(chunks, "ANMF", frame);
	Bytes file{'R', 'I', 'F', 'F'};
	PutLe(file, chunks.size() + 4, 4);
	file.insert(file.end(), {'W', 'E', 'B', 'P'});
	file.insert(file.end(), chunks.begin(), chunks.end());
	return file;
}

} // namespace

// An animation gives its first frame, painted where it lies on a white canvas, as a viewer shows it before it moves.
TEST(PictureFormats, AnAnimationGivesItsFirstFrame)
{
	// ImageMagick's animations: every frame the whole canvas, lossless and lossy.
	const auto second = TempPath(".png");
	Convert({ColourReference().string(), "-negate", "PNG24:" + second.string()});
	const vestrel::kit::Picture expected = AsBitmap(ColourReference());
	for (const std::vector<std::string>& quality :
		 {std::vector<std::string>{"-define", "webp:lossless=true"}, std::vector<std::string>{"-quality", "95"}}) {
		SCOPED_TRACE(quality.back());
		const auto animation = TempPath(".webp");
		std::vector<std::string> args{"-delay", "10", ColourReference().string(), second.string()};
		args.insert(args.end(), quality.begin(), quality.end());
		args.push_back("WEBP:" + animation.string());
		Convert(args);
		const vestrel::kit::LoadedPicture loaded = Load(ReadFile(animation));
		ASSERT_EQ(loaded.error.text, "");
		EXPECT_EQ(loaded.format, vestrel::kit::PictureFormat::WebP);
		ASSERT_EQ(loaded.picture.width(), expected.width());
		ASSERT_EQ(loaded.picture.height(), expected.height());
		// The second frame is the negative: reading it would differ by about half the range.
		EXPECT_LE(MeanDifference(loaded.picture, expected), quality[0] == "-define" ? 0 : 6);
	}

	// A frame smaller than its canvas, with transparent parts: the rest shows white.
	const auto still = TempPath(".webp");
	Convert({HalfTransparent().string(), "-define", "webp:lossless=true", "WEBP:" + still.string()});
	const Bytes image = ImageChunks(ReadFile(still));
	const vestrel::kit::LoadedPicture placed = Load(Animation(40, 30, image, 10, 6, 16, 8));
	ASSERT_EQ(placed.error.text, "");
	ASSERT_EQ(placed.picture.width(), 40u);
	ASSERT_EQ(placed.picture.height(), 30u);
	for (uint32_t y = 0; y < 30; ++y) // from the top; the kit stores rows bottom-up
		for (uint32_t x = 0; x < 40; ++x) {
			const bool black = x >= 10 && x < 18 && y >= 6 && y < 14;
			EXPECT_EQ(placed.picture.pixel(x, 29 - y),
					  (black ? vestrel::kit::Rgb{0, 0, 0} : vestrel::kit::Rgb{255, 255, 255}))
				<< x << "," << y;
		}

	// A frame reaching past its canvas, and an animation without one, are damaged; a canvas too large is refused
	// before anything is decoded.
	EXPECT_EQ(Load(Animation(20, 10, image, 10, 6, 16, 8)).error.text,
			  "damaged WebP picture: the first frame lies outside the picture");
	Bytes frameless = Animation(40, 30, image, 0, 0, 16, 8);
	const std::string anmf = "ANMF", unknown = "JUNK";
	std::copy(unknown.begin(), unknown.end(),
			  std::search(frameless.begin(), frameless.end(), anmf.begin(), anmf.end()));
	EXPECT_EQ(Load(frameless).error.text, "damaged WebP picture: an animation without a frame");
	const vestrel::kit::LoadedPicture huge = Load(Animation(16000, 16000, image, 0, 0, 16, 8));
	EXPECT_EQ(huge.error.kind, vestrel::kit::LoadFailure::TooLarge) << huge.error.text;
	const Bytes large = Animation(9000, 9000, image, 0, 0, 16, 8);
	EXPECT_EQ(vestrel::kit::PeekSize(large, large.size())->width, 9000u);
}
