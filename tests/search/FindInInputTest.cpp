// The one way in: a file, the bytes of one and pixels in every layout give the same symbols, a refused input gives
// its reason and no attempt, and the window's observer sees the attempts the still procedure runs.

#include "search/FindInInput.h"

#include "decode/StillDecode.h"
#include "kit/formats/PictureFile.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace testing_support;
using vestrel::FailureReason;

namespace {

const std::string kText = "door 26";

// The static local runs zint once per process, so every test works on the same file and results
// can be compared between them.
std::filesystem::path QrPng()
{
	static const std::filesystem::path png = Zint({"--barcode=58", "--scale=3", "--data=" + kText}, TempPath(".png"));
	return png;
}

/// The picture's pixels as ImageMagick writes them raw in `map` (gray, rgb, bgra, rgba), top row first.
std::vector<uint8_t> RawPixels(const std::filesystem::path& picture, const std::string& map)
{
	// The extension is only a label. The `map:` prefix of the output argument is what makes
	// ImageMagick write headerless pixels in that channel order, one byte per channel.
	const auto raw = TempPath("." + map);
	Convert({picture.string(), "-depth", "8", map + ":" + raw.string()});
	const std::vector<unsigned char> bytes = ReadFile(raw);
	return {bytes.begin(), bytes.end()};
}

void ExpectQr(const vestrel::SearchResult& found)
{
	// Ends the helper before symbols[0] is touched when nothing was found. The attempts must be
	// present on success too, not just after a failure.
	ASSERT_EQ(found.symbols.size(), 1u);
	EXPECT_EQ(found.symbols[0].bytes, kText);
	EXPECT_FALSE(found.failure);
	EXPECT_FALSE(found.attempts.empty());
}

TEST(FindInInput, EveryKindOfInputGivesTheSameSymbol)
{
	const vestrel::SearchOptions options;
	// The result from the file is the reference for the positions compared at the end; the other
	// inputs must agree with it.
	const vestrel::SearchResult file = vestrel::FindInFile(QrPng().string(), options);
	ExpectQr(file);
	const std::vector<unsigned char> bytes = ReadFile(QrPng());
	ExpectQr(vestrel::FindInBytes(bytes, options));
	// Loaded only for its width and height, because raw pixels carry no size of their own.
	const vestrel::kit::LoadedPicture loaded = vestrel::kit::LoadPicture(bytes);
	const uint32_t width = loaded.picture.width(), height = loaded.picture.height();
	const struct
	{
		const char* map;
		vestrel::PixelLayout layout;
		std::size_t size;
	} layouts[] = {{"gray", vestrel::PixelLayout::Grey8, 1},
				   {"rgb", vestrel::PixelLayout::Rgb24, 3},
				   {"bgr", vestrel::PixelLayout::Bgr24, 3},
				   {"bgra", vestrel::PixelLayout::Bgra32, 4},
				   {"rgba", vestrel::PixelLayout::Rgba32, 4}};
	for (const auto& l : layouts) {
		SCOPED_TRACE(l.map);
		const std::vector<uint8_t> pixels = RawPixels(QrPng(), l.map);
		// FindInPixels gets a bare pointer and believes the dimensions passed with it, so the
		// buffer must hold every row before the call.
		ASSERT_EQ(pixels.size(), std::size_t{width} * height * l.size);
		// Rows follow each other without padding, so the stride is the width times the bytes per
		// pixel, for example 3 * width for rgb.
		const vestrel::SearchResult found =
			vestrel::FindInPixels({pixels.data(), width, height, width * l.size, l.layout}, options);
		ExpectQr(found);
		EXPECT_EQ(found.symbols[0].points.size(), file.symbols[0].points.size());
		// Compared without tolerance: each layout carries the same picture, so the positions must
		// not move at all.
		for (std::size_t i = 0; i < found.symbols[0].points.size(); ++i) {
			EXPECT_EQ(found.symbols[0].points[i].x, file.symbols[0].points[i].x);
			EXPECT_EQ(found.symbols[0].points[i].y, file.symbols[0].points[i].y);
		}
	}
}

// The layouts differ only in where red, green and blue lie: the same two colour pixels in each give one picture.
TEST(FindInInput, EveryColourLayoutGivesTheSameColours)
{
	// All six components differ, so a swapped channel cannot go unnoticed.
	const vestrel::kit::Rgb left{200, 120, 10}, right{5, 60, 250};
	const struct
	{
		vestrel::PixelLayout layout;
		std::vector<uint8_t> bytes;
	} layouts[] = {{vestrel::PixelLayout::Rgb24, {200, 120, 10, 5, 60, 250}},
				   {vestrel::PixelLayout::Bgr24, {10, 120, 200, 250, 60, 5}},
				   {vestrel::PixelLayout::Rgba32, {200, 120, 10, 0, 5, 60, 250, 9}},
				   {vestrel::PixelLayout::Bgra32, {10, 120, 200, 0, 250, 60, 5, 9}}};
	for (const auto& l : layouts) {
		SCOPED_TRACE(int(l.layout));
		// Two pixels in one row, so the whole buffer is the stride: 6 bytes for the 24-bit layouts
		// and 8 for the 32-bit ones. The fourth byte is 0 in one pixel and 9 in the other and must
		// not affect the colours.
		const vestrel::kit::Picture picture = vestrel::PictureOf({l.bytes.data(), 2, 1, l.bytes.size(), l.layout});
		ASSERT_EQ(picture.width(), 2u);
		EXPECT_TRUE(picture.pixel(0, 0) == left);
		EXPECT_TRUE(picture.pixel(1, 0) == right);
	}
}

TEST(FindInInput, RefusedInputsGiveTheirReasonAndNoAttempt)
{
	const auto folder = TempDir();
	const auto empty = TempPath(".png");
	WriteFile(empty, {});
	// Named like a PNG but holding plain words, so the refusal has to come from the content and
	// not from the extension.
	const auto text = TempPath(".png");
	WriteFile(text, {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
	const std::vector<unsigned char> png = ReadFile(QrPng());
	// The first half still begins with a valid PNG signature, so the format is recognised and the
	// refusal has to come from the data that breaks off.
	const std::vector<unsigned char> cut(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
	const vestrel::SearchOptions options;
	// The searches run while this table is built, before the loop looks at the first result. The
	// last entry passes a null pointer with 100000 by 100000 pixels: the size has to be refused
	// before any pixel is read.
	const struct
	{
		const char* name;
		vestrel::SearchResult found;
		FailureReason reason;
		std::string detail; ///< empty: any
	} cases[] = {
		{"missing file", vestrel::FindInFile((folder / "missing.png").string(), options), FailureReason::FileUnreadable,
		 "No such file or directory"},
		{"folder", vestrel::FindInFile(folder.string(), options), FailureReason::FileUnreadable,
		 "is a folder, not a picture file"},
		{"empty file", vestrel::FindInFile(empty.string(), options), FailureReason::NotAPicture, "empty file"},
		{"text file", vestrel::FindInFile(text.string(), options), FailureReason::NotAPicture, ""},
		{"no bytes", vestrel::FindInBytes({}, options), FailureReason::NotAPicture, "empty file"},
		{"half a PNG", vestrel::FindInBytes(cut, options), FailureReason::NotAPicture, ""},
		{"pixels beyond the limit", vestrel::FindInPixels({nullptr, 100000, 100000, 100000}, options),
		 FailureReason::PictureTooLarge, "picture too large (100000x100000 pixels)"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.found.failure.reason, c.reason);
		// Holds for the entries with an empty `detail` too: their wording is left open, but a
		// refusal must say something.
		EXPECT_FALSE(c.found.failure.detail.empty());
		if (!c.detail.empty()) {
			EXPECT_EQ(c.found.failure.detail, c.detail);
		}
		EXPECT_TRUE(c.found.symbols.empty());
		EXPECT_TRUE(c.found.attempts.empty());
	}
}

// After the table, each InputReason is cast straight to a FailureReason and the names are
// compared. The cast carries over the number alone, so the three reasons must keep the same values
// in both enumerations.
TEST(FindInInput, LoaderRefusalsBecomeInputReasons)
{
	using vestrel::kit::InputReason;
	struct Case
	{
		vestrel::kit::LoadError error;
		vestrel::kit::InputFailure expected;
	};
	// Two loader failures share one reason: running out of memory is reported as a picture that is
	// too large, and only the text tells them apart. A text without a kind still counts as a
	// refusal, while an error with neither becomes an empty failure, meaning the picture was read.
	const Case cases[] = {
		{{vestrel::kit::LoadFailure::NotAPicture, "damaged PNG picture"},
		 {InputReason::NotAPicture, "damaged PNG picture"}},
		{{vestrel::kit::LoadFailure::TooLarge, "picture too large"},
		 {InputReason::PictureTooLarge, "picture too large"}},
		{{vestrel::kit::LoadFailure::OutOfMemory, "not enough memory"},
		 {InputReason::PictureTooLarge, "not enough memory"}},
		{{vestrel::kit::LoadFailure::None, "empty file"},
		 {InputReason::NotAPicture, "empty file"}}, // text without a kind
		{{}, {}},                                   // read
	};
	for (const Case& c : cases)
		EXPECT_EQ(vestrel::RefusalOf(c.error), c.expected) << c.error.text;
	// The search reports them under the same names as every other reason.
	for (const InputReason reason :
		 {InputReason::FileUnreadable, InputReason::NotAPicture, InputReason::PictureTooLarge})
		EXPECT_EQ(vestrel::ReasonName(FailureReason(reason)), vestrel::kit::InputReasonName(reason));
}

TEST(FindInInput, TheHookSeesTheHeadBeforeTheRestIsRead)
{
	// Counts the calls, because the checks inside the hook would pass unnoticed if it were never
	// called.
	int calls = 0;
	const vestrel::InputPicture input = vestrel::LoadFile(QrPng().string(), [&](const vestrel::kit::FileHead& head) {
		++calls;
		// The size is that of the whole file, although the hook is handed its head.
		EXPECT_EQ(head.fileSize, std::filesystem::file_size(QrPng()));
		EXPECT_EQ(vestrel::kit::DetectFormat(head.bytes), vestrel::kit::PictureFormat::Png);
		// A default verdict lets loading go on, which the non-empty picture below confirms.
		return vestrel::HeadVerdict{};
	});
	EXPECT_EQ(calls, 1);
	EXPECT_FALSE(input.failure);
	EXPECT_FALSE(input.picture.empty());
}

TEST(FindInInput, TheObserverSeesTheStillProceduresAttempts)
{
	// No symbol: every attempt runs, the five and the thorough ones.
	const auto blank = TempPath(".png");
	// A single flat grey has no edges, so no attempt can succeed and stop the series early.
	Convert({"-size", "120x90", "xc:gray70", blank.string()});
	vestrel::SearchOptions options;
	options.decode.choices.thorough = true;
	std::vector<int> seen;
	// The attempt number is noted in the order of the calls, so the comparison below covers order
	// as well as count.
	options.observer = [&](const vestrel::AttemptReport& attempt, const vestrel::DecodeOutcome&,
						   const vestrel::kit::Picture& picture) {
		seen.push_back(attempt.number);
		EXPECT_FALSE(picture.empty());
	};
	const vestrel::SearchResult found = vestrel::FindInFile(blank.string(), options);
	std::vector<int> expected;
	// The same picture and decode options go directly to the still procedure, which gives the
	// expected numbers without writing them down here.
	vestrel::DecodeStillPicture(vestrel::LoadFile(blank.string()).picture, options.decode,
								[&](const vestrel::AttemptReport& attempt, const vestrel::DecodeOutcome&,
									const vestrel::kit::Picture&) { expected.push_back(attempt.number); });
	// Shows that the thorough attempts took part; otherwise two equally short lists would also
	// match.
	EXPECT_GT(expected.size(), std::size_t{vestrel::kStillAttempts});
	EXPECT_EQ(seen, expected);
	// The result keeps its own record of the attempts, which must be as long as what the observer
	// saw.
	EXPECT_EQ(found.attempts.size(), expected.size());
	EXPECT_EQ(found.failure.reason, FailureReason::NoSymbol);
}

} // namespace
