// The thorough stage: each of its attempts reads a picture that neither the five attempts nor the thorough
// attempts before it read, with its points where the symbol is; pictures the five attempts read keep their result;
// a 1-D reading of an altered picture that only neighbouring scan lines bear out is refused.

#include "decode/ThoroughStage.h"
#include "decode/LinearCorroboration.h"
#include "decode/StillDecode.h"

#include "kit/BmpReader.h"
#include "kit/formats/PictureFile.h"
#include "platform/Utf8.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

/// A symbol drawn by zint and spoilt by ImageMagick: `spoil` runs between the symbol file and the bitmap
/// written (IN and OUT stand for them).
struct Spoilt
{
	const char* name;
	std::vector<std::string> zint;
	std::vector<std::string> spoil;
	const char* attempt; ///< the thorough attempt that alone reads it
	const char* text;
};

// Light falling from the right: the left edge gets 5% of it, too dark for one threshold for the whole picture.
const std::vector<std::string> kShade{"(", "+clone",   "-sparse-color", "Barycentric", "0,0 gray(5%) %w,0 white",
									  ")", "-compose", "Multiply",      "-composite"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

const std::vector<Spoilt> kSpoilt{
	{"PDF417 in uneven light",
	 {"-b", "PDF417", "--scale=2", "-d", "Uneven light PDF417"},
	 Join({"IN", "-bordercolor", "white", "-border", "30"}, kShade),
	 "thorough:pdf417-local",
	 "Uneven light PDF417"},
	{"light-on-dark QR Code",
	 {"-b", "QRCODE", "--scale=4", "-d", "Inverted hello"},
	 {"IN", "-negate", "-bordercolor", "black", "-border", "20"},
	 "thorough:inverted",
	 "Inverted hello"},
	{"QR Code in uneven light",
	 {"-b", "QRCODE", "--scale=4", "-d", "Shaded QR"},
	 Join({"IN", "-bordercolor", "white", "-border", "30"}, kShade),
	 "thorough:local",
	 "Shaded QR"},
	{"vertical Code 128",
	 {"-b", "CODE128", "--scale=2", "-d", "VERTICAL-128"},
	 {"IN", "-rotate", "90", "-bordercolor", "white", "-border", "20"},
	 "thorough:local",
	 "VERTICAL-128"},
	{"small blurred QR Code in dim light",
	 {"-b", "QRCODE", "--scale=1", "-d", "Small QR"},
	 {"IN", "-bordercolor", "white", "-border", "4", "-blur", "0x0.7", "(", "+clone", "-sparse-color", "Barycentric",
	  "0,0 gray(40%) %w,0 white", ")", "-compose", "Multiply", "-composite"},
	 "thorough:local-x2",
	 "Small QR"},
	{"blurred shaded QR Code in a large picture",
	 {"-b", "QRCODE", "--scale=12", "-d", "Shaded QR"},
	 Join({"-size", "2000x1400", "xc:white", "IN", "-gravity", "center", "-composite"}, Join(kShade, {"-blur", "0x3"})),
	 "thorough:local-x0.5",
	 "Shaded QR"},
	{"Code 128 in strong shade",
	 {"-b", "CODE128", "--scale=2", "-d", "Shaded 128"},
	 Join({"IN", "-bordercolor", "white", "-border", "30"}, kShade),
	 "thorough:flattened",
	 "Shaded 128"},
	{"heavily blurred EAN-13",
	 {"-b", "EANX", "--scale=2", "-d", "590123412345"},
	 {"IN", "-bordercolor", "white", "-border", "20", "-blur", "0x2.6"},
	 "thorough:sharpened",
	 "5901234123457"},
	{"light-on-dark QR Code in uneven light",
	 {"-b", "QRCODE", "--scale=4", "-d", "Shaded QR"},
	 Join(Join({"IN", "-bordercolor", "white", "-border", "30"}, kShade), {"-negate"}),
	 "thorough:inverted-local",
	 "Shaded QR"},
};

std::filesystem::path Make(const Spoilt& spoilt)
{
	const auto symbol = Zint(spoilt.zint, TempPath(".png"));
	const auto out = TempPath(".bmp");
	std::vector<std::string> args;
	for (const std::string& arg : spoilt.spoil)
		args.push_back(arg == "IN" ? symbol.string() : arg);
	args.insert(args.end(), {"-type", "TrueColor", "BMP3:" + out.string()});
	Convert(args);
	return out;
}

vestrel::StillResult Decode(const std::filesystem::path& file, bool thorough,
							const vestrel::AttemptNumberObserver& observer = {})
{
	vestrel::DecodeOptions options;
	options.choices.thorough = thorough;
	return vestrel::DecodeStillFile(file, options, observer);
}

} // namespace

TEST(ThoroughStage, EachAttemptReadsWhatOnlyItReads)
{
	for (const Spoilt& spoilt : kSpoilt) {
		SCOPED_TRACE(spoilt.name);
		const auto file = Make(spoilt);
		const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(file);

		EXPECT_FALSE(Decode(file, false).outcome.success()) << "the five attempts read it already";

		const vestrel::StillResult result = Decode(file, true);
		ASSERT_TRUE(result.outcome.success());
		EXPECT_EQ(result.name, spoilt.attempt);
		// The command line writes these: every attempt must fill them in.
		EXPECT_EQ(vestrel::WideToUtf8(result.outcome.text), spoilt.text);
		EXPECT_EQ(result.outcome.bytes, spoilt.text);
		EXPECT_GE(result.attempt, vestrel::kStillAttempts);
		EXPECT_EQ(result.attempts.size(), std::size_t(result.attempt) + 1);
		EXPECT_EQ(result.attempts.back().name, spoilt.attempt);

		// Every symbol lies in the middle of its picture: the points, in the loaded picture's pixels, must
		// surround the centre (a 1-D symbol's may lie on its middle line), whatever the attempt's scale.
		ASSERT_FALSE(result.points.empty());
		const auto [minX, maxX] =
			std::minmax_element(result.points.begin(), result.points.end(), [](auto a, auto b) { return a.x < b.x; });
		const auto [minY, maxY] =
			std::minmax_element(result.points.begin(), result.points.end(), [](auto a, auto b) { return a.y < b.y; });
		const float cx = float(picture.width()) / 2;
		const float cy = float(picture.height()) / 2;
		EXPECT_LE(minX->x, cx);
		EXPECT_GE(maxX->x, cx);
		EXPECT_LE(minY->y, cy);
		EXPECT_GE(maxY->y, cy);
		EXPECT_LE(maxX->x, float(picture.width()));
		EXPECT_LE(maxY->y, float(picture.height()));
	}
}

TEST(ThoroughStage, PicturesTheFiveAttemptsReadKeepTheirResult)
{
	const std::vector<std::vector<std::string>> symbols{
		{"-b", "QRCODE", "--scale=4", "-d", "design QR"},
		{"-b", "PDF417", "--scale=2", "-d", "design PDF417"},
		{"-b", "EANX", "-d", "590123412345"},
		{"-b", "CODE128", "--scale=0.5", "-d", "small 128"},
	};
	for (const auto& zint : symbols) {
		SCOPED_TRACE(zint.back());
		const auto file = Zint(zint, TempPath(".bmp"));
		const vestrel::StillResult design = Decode(file, false);
		const vestrel::StillResult thorough = Decode(file, true);
		ASSERT_TRUE(design.outcome.success());
		EXPECT_EQ(thorough.attempt, design.attempt);
		EXPECT_TRUE(thorough.name.empty());
		EXPECT_EQ(thorough.outcome.text, design.outcome.text);
		EXPECT_EQ(thorough.attempts.size(), design.attempts.size());
		ASSERT_EQ(thorough.points.size(), design.points.size());
		for (std::size_t i = 0; i < design.points.size(); ++i) {
			EXPECT_EQ(thorough.points[i].x, design.points[i].x);
			EXPECT_EQ(thorough.points[i].y, design.points[i].y);
		}
	}
}

TEST(ThoroughStage, NothingFoundRunsEveryAttemptAndTheObserverSeesThemByNameAtTheLoadedSize)
{
	const auto file = TempPath(".bmp");
	// A dark square gives it edges: on shading alone the stage would not run.
	Convert({"-size", "300x200", "plasma:fractal", "-seed", "5", "-fill", "black", "-draw", "rectangle 40,40 140,120",
			 "-type", "TrueColor", "BMP3:" + file.string()});
	std::vector<vestrel::AttemptReport> seen;
	bool loadedSize = true;
	vestrel::DecodeOptions options;
	options.choices.thorough = true;
	const vestrel::StillResult result =
		vestrel::DecodeStillPicture(vestrel::kit::LoadBmp(file), options,
									[&](const vestrel::AttemptReport& attempt, const vestrel::DecodeOutcome&,
										const vestrel::kit::Picture& picture) {
										seen.push_back(attempt);
										if (attempt.number >= vestrel::kStillAttempts)
											loadedSize =
												loadedSize && picture.width() == 300 && picture.height() == 200;
									});
	EXPECT_FALSE(result.outcome.success());
	EXPECT_EQ(result.attempt, -1);
	EXPECT_TRUE(result.name.empty());
	const std::vector<vestrel::ThoroughAttempt> thorough = vestrel::ThoroughAttempts(300, 200);
	ASSERT_EQ(result.attempts.size(), std::size_t(vestrel::kStillAttempts) + thorough.size());
	ASSERT_EQ(seen.size(), result.attempts.size());
	// The observer is told each attempt as the reports know it: the five by number, the thorough ones by name too.
	for (std::size_t i = 0; i < seen.size(); ++i) {
		EXPECT_EQ(seen[i].number, int(i));
		EXPECT_EQ(result.attempts[i].number, int(i));
		const bool five = i < std::size_t(vestrel::kStillAttempts);
		EXPECT_EQ(seen[i].name, five ? std::string_view() : thorough[i - vestrel::kStillAttempts].name) << i;
		EXPECT_EQ(seen[i].name, result.attempts[i].name);
		EXPECT_EQ(seen[i].scale, result.attempts[i].scale);
		EXPECT_EQ(seen[i].width, result.attempts[i].width);
	}
	EXPECT_TRUE(loadedSize);
	EXPECT_EQ(result.failure.reason, vestrel::FailureReason::NoSymbol);
}

TEST(ThoroughStage, ScalesFollowThePictureSize)
{
	struct Case
	{
		uint32_t width, height;
		std::vector<double> scales;
	};
	// Small pictures are also doubled, large ones read at half size only (the cost of a 12 MP picture).
	const std::vector<Case> cases{
		{640, 480, {1, 1, 1, 2, 1, 1, 1}},
		{1600, 1200, {1, 1, 1, 1, 1, 1}},
		{4000, 3000, {1, 1, 0.5, 0.5, 0.5, 0.5}},
	};
	for (const Case& c : cases) {
		std::vector<double> scales;
		for (const auto& attempt : vestrel::ThoroughAttempts(c.width, c.height))
			scales.push_back(attempt.scale);
		EXPECT_EQ(scales, c.scales) << c.width << "x" << c.height;
	}
}

namespace {

/// One row of a zint EAN-13 (590123412345, modules two pixels wide) as grey bytes, 320 wide, centred.
std::vector<uint8_t> Ean13Row()
{
	const auto symbol = Zint({"-b", "EANX", "--scale=1", "--notext", "-d", "590123412345"}, TempPath(".png"));
	const auto raw = TempPath(".gray");
	Convert({symbol.string(), "-crop", "x1+0+0", "-background", "white", "-gravity", "center", "-extent", "320x1",
			 "-depth", "8", "gray:" + raw.string()});
	const std::vector<unsigned char> row = ReadFile(raw);
	return {row.begin(), row.end()};
}

/// A white grey image with the EAN-13's row repeated on `tall` rows from row 20, turned to columns when not
/// `across`, and the outcome the reader library gives for it: read on rows 20 and 21 (or columns), as it
/// confirms a reading on the next line.
struct ShortSymbol
{
	std::vector<uint8_t> pixels;
	vestrel::GrayImage grey;
	vestrel::DecodeOutcome outcome;
};

ShortSymbol MakeSymbol(const std::vector<uint8_t>& row, uint32_t tall, bool across, const std::string& text)
{
	const uint32_t length = uint32_t(row.size());
	const uint32_t side = 200;
	ShortSymbol symbol;
	symbol.pixels.assign(std::size_t{length} * side, 255);
	for (uint32_t line = 20; line < 20 + tall; ++line)
		for (uint32_t i = 0; i < length; ++i)
			symbol.pixels[across ? line * length + i : i * side + line] = row[i];
	symbol.grey = {symbol.pixels.data(), across ? length : side, across ? side : length};
	symbol.outcome.failure = {};
	symbol.outcome.format = "EAN-13";
	symbol.outcome.bytes = text;
	const auto at = [across](float along, float line) {
		return across ? vestrel::MarkedPoint{along, line} : vestrel::MarkedPoint{line, along};
	};
	symbol.outcome.points = {at(40, 20), at(280, 20), at(280, 21), at(40, 21)};
	return symbol;
}

} // namespace

TEST(ThoroughStage, OneDReadingsNeedALineApartFromTheirOwn)
{
	const std::vector<uint8_t> row = Ean13Row();
	ASSERT_EQ(row.size(), 320u);
	struct Case
	{
		const char* what;
		uint32_t tall;
		bool across;
		double scale;
		const char* text;
		bool corroborated;
	};
	// 8 lines apart in the loaded picture's pixels (16 in a doubled picture), or a quarter of the bars' height where
	// they are shorter than 32: a short scan or a small symbol is not refused for want of pixels, but a reading no
	// line beside its own bears out still is.
	const std::vector<Case> cases{
		{"three rows tall: no line but the library's two neighbouring ones", 3, true, 1, "5901234123457", false},
		{"four rows tall: a line two from the reading's", 4, true, 1, "5901234123457", true},
		{"nine rows tall", 9, true, 1, "5901234123457", true},
		{"a hundred rows tall", 100, true, 1, "5901234123457", true},
		{"a hundred columns wide, turned", 100, false, 1, "5901234123457", true},
		{"three columns wide, turned", 3, false, 1, "5901234123457", false},
		{"ten rows tall, doubled", 10, true, 2, "5901234123457", true},
		{"other lines read another text", 100, true, 1, "5901234123464", false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		const ShortSymbol symbol = MakeSymbol(row, c.tall, c.across, c.text);
		ASSERT_TRUE(vestrel::IsLinearReading(symbol.outcome));
		EXPECT_EQ(vestrel::LinearReadingCorroborated(symbol.grey, c.scale, symbol.outcome, {}), c.corroborated);
	}

	// Read on two lines apart already: nothing more to look for.
	ShortSymbol spread = MakeSymbol(row, 3, true, "5901234123457");
	spread.outcome.points[2].y = spread.outcome.points[3].y = 40;
	EXPECT_TRUE(vestrel::LinearReadingCorroborated(spread.grey, 1, spread.outcome, {}));

	// 2-D symbologies correct their own errors and are left alone.
	vestrel::DecodeOutcome qr;
	qr.failure = {};
	qr.format = "QRCode";
	EXPECT_FALSE(vestrel::IsLinearReading(qr));
}

TEST(ThoroughStage, ChanceReadingsOfAlteredPicturesAreRefused)
{
	// Photo-like pictures from the wrong-text benchmark on which a filtered picture gave a wrong text whose check
	// digit happened to fit: the first and third on two neighbouring lines (the third holds no symbol at all, an EAN-13
	// whose check digit fails), the others on lines all over the symbol but not at twice the scale. The UPC-A
	// read as another EAN-13 through flattening, as a real photograph did, is then read right by sharpening.
	struct Case
	{
		const char* file;
		const char* attempt;
		const char* format;
		const char* why;
		const char* right; ///< the text a later attempt reads; empty when none does
	};
	const char* const neighbours = " read on neighbouring scan lines only";
	const char* const oneScale = " read at one scale only";
	const std::vector<Case> cases{
		{"chance-itf-sharpened.jpg", "thorough:sharpened", "ITF", neighbours, ""},
		{"chance-upce-flattened.jpg", "thorough:flattened", "UPC-E", oneScale, ""},
		{"chance-ean13-flattened-no-symbol.jpg", "thorough:flattened", "EAN-13", neighbours, ""},
		{"chance-ean13-flattened-of-upca.png", "thorough:flattened", "EAN-13", oneScale, "172741005382"},
		{"chance-upce-flattened-shaded.jpg", "thorough:flattened", "UPC-E", oneScale, ""},
		{"chance-upce-sharpened.png", "thorough:sharpened", "UPC-E", oneScale, ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		const std::vector<unsigned char> file = ReadFile(SourceDir() / "tests/decode/fixtures" / c.file);
		vestrel::kit::LoadedPicture loaded = vestrel::kit::LoadPicture(file);
		ASSERT_FALSE(loaded.error);
		vestrel::DecodeOptions options;
		options.choices.thorough = true;
		const vestrel::StillResult result = vestrel::DecodeStillPicture(std::move(loaded.picture), options);
		EXPECT_EQ(vestrel::WideToUtf8(result.outcome.text), c.right);
		EXPECT_EQ(result.failure.reason, *c.right ? vestrel::FailureReason::None : vestrel::FailureReason::NoSymbol);
		// The attempt read the wrong text and the rule refused it.
		const auto refused =
			std::find_if(result.attempts.begin(), result.attempts.end(),
						 [&](const vestrel::AttemptReport& report) { return report.name == c.attempt; });
		ASSERT_NE(refused, result.attempts.end());
		EXPECT_EQ(refused->failure.detail, std::string(c.format) + c.why);
	}
}
