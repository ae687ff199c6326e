// The decode chain and the still-picture attempts through the real reader library, on symbols drawn by zint.

#include "decode/DecodePicture.h"
#include "decode/ReaderStage.h"
#include "decode/StillAttempts.h"
#include "decode/StillDecode.h"
#include "decode/TextConversion.h"

#include "kit/BmpReader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace testing_support;
using vestrel::DecodeSettings;
using vestrel::DecodeStillFile;
using vestrel::StillResult;

namespace {

struct Symbol
{
	const char* name;
	std::vector<std::string> zint;
	std::string content;
};

const Symbol kSymbols[] = {
	{"QR Code", {"-b", "58", "--quietzones", "-d", "Vestrel QR 2024"}, "Vestrel QR 2024"},
	{"Data Matrix", {"-b", "71", "--quietzones", "-d", "Data Matrix 71"}, "Data Matrix 71"},
	{"EAN-13", {"-b", "13", "-d", "590123412345"}, "5901234123457"},
	{"EAN-8", {"-b", "13", "-d", "1234567"}, "12345670"},
	{"UPC-A", {"-b", "34", "-d", "01234567890"}, "012345678905"},
	{"UPC-E", {"-b", "37", "-d", "0123456"}, "01234565"},
	{"Code 39", {"-b", "8", "-d", "CODE 39 VESTREL"}, "CODE 39 VESTREL"},
	{"Code 128", {"-b", "20", "-d", "Code 128 vestrel"}, "Code 128 vestrel"},
	{"ITF", {"-b", "3", "-d", "1234567890"}, "1234567890"},
};

// The same symbol as zint's 1-bit file and as 4-, 8- and 24-bit files written by ImageMagick. A two-colour
// picture stays 1-bit whatever ImageMagick is told, so the palette variants get a grey ramp of two rows
// along the bottom, outside the symbol.
struct Variant
{
	const char* name;
	int bitsPerPixel;
	std::vector<std::string> convert;
};

const Variant kVariants[] = {
	{"1-bit", 1, {}},
	{"4-bit", 4, {"-colors", "16", "-type", "Palette", "-compress", "None"}},
	{"8-bit", 8, {"-type", "Palette", "-compress", "None"}},
	{"24-bit", 24, {"-type", "TrueColor"}},
};

std::filesystem::path MakeVariant(const std::filesystem::path& bitmap, const Variant& variant)
{
	if (variant.bitsPerPixel == 1)
		return bitmap;
	const auto out = TempPath(".bmp");
	std::vector<std::string> args{bitmap.string()};
	if (variant.bitsPerPixel < 24) {
		const auto width = std::to_string(vestrel::kit::LoadBmp(bitmap).width());
		args.insert(args.end(),
					{"(", "-size", "2x" + width, "gradient:gray30-gray70", "-rotate", "90", ")", "-append"});
	}
	args.insert(args.end(), variant.convert.begin(), variant.convert.end());
	args.push_back("BMP3:" + out.string());
	Convert(args);
	return out;
}

std::u16string Text(const std::string& ascii)
{
	return {ascii.begin(), ascii.end()};
}

// Whether the picture (stored order, as the observer gets it) shows the mark at a point of the top-down frame.
bool MarkedAt(const vestrel::kit::Picture& picture, const vestrel::MarkedPoint& point)
{
	const auto x = int64_t(std::trunc(point.x));
	const auto y = int64_t(std::trunc(point.y));
	if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
		return true; // nothing to see outside
	const vestrel::kit::Rgb expected =
		picture.hasPalette() ? picture.palette()[picture.nearestIndex(vestrel::kMarkColour)] : vestrel::kMarkColour;
	return picture.pixel(uint32_t(x), picture.height() - 1 - uint32_t(y)) == expected;
}

struct Recorded
{
	int attempt;
	bool success;
	vestrel::kit::Picture picture;
};

StillResult DecodeRecording(const std::filesystem::path& file, bool utf8, std::vector<Recorded>& attempts)
{
	return DecodeStillFile(
		file, {nullptr, vestrel::BoxTextMode(utf8)},
		[&](int attempt, const vestrel::DecodeOutcome& outcome, const vestrel::kit::Picture& picture) {
			attempts.push_back({attempt, outcome.success(), picture.Copy()});
		});
}

vestrel::kit::Picture Filled(uint32_t width, uint32_t height, vestrel::kit::Rgb colour)
{
	vestrel::kit::Picture picture = vestrel::kit::Picture::Create(width, height);
	for (uint32_t y = 0; y < height; ++y)
		for (uint32_t x = 0; x < width; ++x)
			picture.setPixel(x, y, colour);
	return picture;
}

} // namespace

TEST(DecodeStillFile, EverySymbologyInEveryBitmapVariant)
{
	for (const Symbol& symbol : kSymbols) {
		const auto bitmap = Zint(symbol.zint, TempPath(".bmp"));
		for (const Variant& variant : kVariants) {
			SCOPED_TRACE(std::string(symbol.name) + ", " + variant.name);
			const auto file = MakeVariant(bitmap, variant);
			ASSERT_EQ(vestrel::kit::LoadBmp(file).bitsPerPixel(), variant.bitsPerPixel);

			std::vector<Recorded> attempts;
			const StillResult result = DecodeRecording(file, true, attempts);
			ASSERT_TRUE(result.outcome.success());
			EXPECT_EQ(result.outcome.text, Text(symbol.content));
			EXPECT_EQ(result.attempt, attempts.back().attempt);
			EXPECT_EQ(result.outcome.points.size(), 4u);
			for (const auto& point : result.outcome.points)
				EXPECT_TRUE(MarkedAt(attempts.back().picture, point)) << point.x << "," << point.y;
		}
	}
}

TEST(DecodeStillFile, StopsAtTheFirstSuccess)
{
	const auto file = Zint({"-b", "58", "--quietzones", "-d", "first"}, TempPath(".bmp"));
	std::vector<Recorded> attempts;
	const StillResult result = DecodeRecording(file, true, attempts);
	EXPECT_EQ(result.attempt, 0);
	ASSERT_EQ(attempts.size(), 1u);
	EXPECT_TRUE(attempts[0].success);
}

TEST(DecodeStillFile, SymbolThatOnlyTheLoadedSizeReads)
{
	// One pixel per module: doubling with bilinear smoothing turns every edge into a grey pixel that
	// the binariser counts as black, so bars grow by a pixel and spaces shrink, and EAN-13 fails at x2.
	const auto file = Zint({"-b", "13", "--scale=0.5", "-d", "590123412345"}, TempPath(".bmp"));
	const uint32_t width = vestrel::kit::LoadBmp(file).width();
	std::vector<Recorded> attempts;
	const StillResult result = DecodeRecording(file, true, attempts);
	EXPECT_TRUE(result.outcome.success());
	EXPECT_EQ(result.outcome.text, u"5901234123457");
	EXPECT_EQ(result.attempt, 1);
	ASSERT_EQ(attempts.size(), 2u);
	EXPECT_FALSE(attempts[0].success);
	EXPECT_EQ(attempts[0].picture.width(), 2 * width);
	EXPECT_EQ(attempts[1].picture.width(), width);
}

TEST(DecodeStillFile, FileThatIsNotABitmapFailsFiveTimes)
{
	const auto png = Zint({"-b", "58", "-d", "not a bitmap"}, TempPath(".png"));
	std::vector<Recorded> attempts;
	const StillResult result = DecodeRecording(png, true, attempts);
	EXPECT_FALSE(result.outcome.success());
	EXPECT_EQ(result.attempt, -1);
	EXPECT_TRUE(result.outcome.text.empty());
	ASSERT_EQ(attempts.size(), 5u);
	for (int i = 0; i < 5; ++i) {
		EXPECT_EQ(attempts[std::size_t(i)].attempt, i);
		EXPECT_TRUE(attempts[std::size_t(i)].picture.empty());
	}
}

TEST(DecodeStillFile, ScalesOfTheFiveAttempts)
{
	struct Case
	{
		uint32_t width, height;
		std::vector<std::pair<uint32_t, uint32_t>> sizes;
	};
	// 100 × 0.08f is 7.99999982, so 7; below 13 pixels attempt 4 is refused and runs at the loaded size.
	const Case cases[] = {
		{100, 60, {{200, 120}, {100, 60}, {80, 48}, {30, 18}, {7, 4}}},
		{12, 40, {{24, 80}, {12, 40}, {9, 32}, {3, 12}, {12, 40}}},
	};
	for (const auto& c : cases) {
		const auto file = TempPath(".bmp");
		Convert({"-size", std::to_string(c.width) + "x" + std::to_string(c.height), "xc:white", "-type", "TrueColor",
				 "BMP3:" + file.string()});
		std::vector<Recorded> attempts;
		DecodeRecording(file, true, attempts);
		std::vector<std::pair<uint32_t, uint32_t>> sizes;
		for (const auto& a : attempts)
			sizes.emplace_back(a.picture.width(), a.picture.height());
		EXPECT_EQ(sizes, c.sizes) << c.width << " x " << c.height;
	}
}

TEST(StillAttemptTarget, SinglePrecisionFactorsTruncated)
{
	std::vector<uint32_t> widths;
	for (int attempt = 0; attempt < vestrel::kStillAttempts; ++attempt)
		widths.push_back(vestrel::StillAttemptTarget(attempt, 25, 25).width);
	EXPECT_EQ(widths, (std::vector<uint32_t>{50, 25, 20, 7, 1}));
	EXPECT_FALSE(vestrel::StillAttemptTarget(1, 25, 25).mode.has_value());
	EXPECT_EQ(vestrel::StillAttemptTarget(0, 25, 25).mode, vestrel::kit::ResampleMode::Bilinear);
	EXPECT_EQ(vestrel::StillAttemptTarget(4, 25, 25).mode, vestrel::kit::ResampleMode::Nearest);
	// Doubling past 32 bits is refused rather than wrapped around.
	EXPECT_EQ(vestrel::StillAttemptTarget(0, 0x80000000u, 1).width, 0u);
}

TEST(DecodePicture, ReaderOrderDependsOnTheSettings)
{
	// A QR Code beside a tall Code 128: still pictures try the 2-D readers first, live frames the 1-D ones.
	const auto qr = Zint({"-b", "58", "--scale=3", "--quietzones", "-d", "QR text"}, TempPath(".bmp"));
	const auto linear = Zint({"-b", "20", "--height=100", "-d", "Linear text"}, TempPath(".bmp"));
	const auto both = TempPath(".bmp");
	Convert({qr.string(), linear.string(), "-background", "white", "-gravity", "center", "+append", "-type",
			 "TrueColor", "BMP3:" + both.string()});
	for (const auto& [settings, text] :
		 {std::pair{DecodeSettings::Live, u"Linear text"}, std::pair{DecodeSettings::Still, u"QR text"}}) {
		vestrel::kit::Picture picture = vestrel::kit::LoadBmp(both);
		picture.Flip();
		const auto outcome = vestrel::DecodePicture(picture, {nullptr, vestrel::TextMode::Utf8, settings});
		EXPECT_TRUE(outcome.success());
		EXPECT_EQ(outcome.text, text);
	}
}

TEST(DecodePicture, BlankPicturesFail)
{
	for (const vestrel::kit::Rgb colour :
		 {vestrel::kit::Rgb{0, 0, 0}, vestrel::kit::Rgb{255, 255, 255}, vestrel::kit::Rgb{128, 128, 128}}) {
		vestrel::kit::Picture picture = Filled(200, 150, colour);
		const auto outcome = vestrel::DecodePicture(picture, {nullptr, vestrel::TextMode::Utf8, DecodeSettings::Still});
		EXPECT_FALSE(outcome.success()) << int(colour.red);
		EXPECT_TRUE(outcome.text.empty());
		EXPECT_TRUE(outcome.points.empty());
	}
	vestrel::kit::Picture empty;
	EXPECT_FALSE(vestrel::DecodePicture(empty, {nullptr, vestrel::TextMode::Utf8, DecodeSettings::Live}).success());
}

TEST(DecodePicture, SymbolBytesReachTheTextConversionUnchanged)
{
	// GB18030 bytes of 你好 in a QR byte segment: as UTF-8 they are ill-formed, in a Chinese locale they read.
	const auto file =
		Zint({"-b", "58", "--binary", "--esc", "--quietzones", "-d", "\\xC4\\xE3\\xBA\\xC3"}, TempPath(".bmp"));
	const char* saved = std::getenv("LC_ALL");
	const std::string savedValue = saved ? saved : "";
	setenv("LC_ALL", "zh_CN.UTF-8", 1);
	const StillResult ansi = DecodeStillFile(file, {nullptr, vestrel::TextMode::Ansi});
	const StillResult utf8 = DecodeStillFile(file, {nullptr, vestrel::TextMode::Utf8});
	if (saved)
		setenv("LC_ALL", savedValue.c_str(), 1);
	else
		unsetenv("LC_ALL");
	EXPECT_EQ(ansi.outcome.text, u"\u4F60\u597D");
	ASSERT_TRUE(utf8.outcome.success());
	EXPECT_NE(utf8.outcome.text.find(u'\uFFFD'), std::u16string::npos);
}

TEST(ReaderStage, DeclaredSetIsReadOnPastAByteItDoesNotDefine)
{
	// The reader library cuts a UTF-8 text at its first ill-formed byte. Every symbology it reads, PDF417 too (it
	// is the PDF417 stage's last resort), gives U+FFFD for the byte and the rest; the bytes stay as they are.
	using namespace std::string_literals;
	for (const char* symbology : {"58", "71", "55"}) {
		SCOPED_TRACE(symbology);
		const auto file =
			Zint({"-b", symbology, "--quietzones", "--eci=26", "--binary", "--esc", "-d", "a\\xFFb\\\\\\x00c"},
				 TempPath(".bmp"));
		vestrel::kit::Picture picture = vestrel::kit::LoadBmp(file);
		picture.Flip();
		const vestrel::RGBLuminanceSource source(picture);
		std::vector<vestrel::MarkedPoint> points;
		const auto symbol = vestrel::RunReaderStage(source, DecodeSettings::Still, points);
		ASSERT_TRUE(symbol.has_value());
		for (const vestrel::TextMode mode :
			 {vestrel::TextMode::Utf8, vestrel::TextMode::Ansi, vestrel::TextMode::Auto}) {
			vestrel::DecodeOutcome outcome;
			vestrel::TakeReaderSymbol(*symbol, mode, outcome);
			EXPECT_EQ(outcome.text, u"a\uFFFDb\\\0c"s);
			EXPECT_EQ(vestrel::DesignText(outcome), u"a\uFFFDb\\");
			EXPECT_EQ(outcome.bytes, "a\xFF"
									 "b\\\0c"s);
		}
	}
}

TEST(Pdf417Stage, Pdf417SymbolIsReadBeforeTheReaderLibrary)
{
	// The reader library is not asked for PDF417 at all: this text can only come from the PDF417 stage,
	// and beside a QR Code it still wins.
	const auto pdf = Zint({"-b", "55", "-d", "PDF417 via Vestrel"}, TempPath(".bmp"));
	const auto qr = Zint({"-b", "58", "--scale=3", "--quietzones", "-d", "QR loses"}, TempPath(".bmp"));
	const auto both = TempPath(".bmp");
	Convert({pdf.string(), qr.string(), "-background", "white", "-gravity", "center", "-bordercolor", "white",
			 "-border", "10", "+append", "-type", "TrueColor", "BMP3:" + both.string()});
	for (const auto& file : {pdf, both}) {
		std::vector<Recorded> attempts;
		const StillResult result = DecodeRecording(file, true, attempts);
		ASSERT_TRUE(result.outcome.success()) << file;
		EXPECT_EQ(result.outcome.text, u"PDF417 via Vestrel");
		ASSERT_EQ(result.outcome.points.size(), 4u);
		for (const auto& point : result.outcome.points)
			EXPECT_TRUE(MarkedAt(attempts.back().picture, point)) << point.x << "," << point.y;
	}
}
