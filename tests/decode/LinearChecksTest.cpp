// A 1-D text read by the design's five attempts stands only when its checks hold: an ITF whose quiet zones are
// quiet beside its bars and whose pattern keeps the strict rules, a UPC/EAN read on lines beyond the two the
// library settles for. Refused texts leave the attempt as if it had found nothing.

#include "decode/ItfLine.h"
#include "decode/StillDecode.h"

#include "kit/formats/PictureFile.h"
#include "platform/Utf8.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using testing_support::Convert;
using testing_support::ReadFile;
using testing_support::SourceDir;
using testing_support::TempPath;
using testing_support::Zint;

namespace {

// ---- ITF runs ------------------------------------------------------------------------------------------------

constexpr uint16_t kNarrow = 3;
constexpr uint16_t kWide = 8;

/// Narrow (0) and wide (1) elements of each digit, the five of its pair's bars or spaces.
const char* const kDigitWidths[] = {"00110", "10001", "01001", "11000", "00101",
									"10100", "01100", "00011", "10010", "01010"};

/// How a line crosses an ITF symbol: the light before it, the digits (an even count), the light after it.
std::vector<uint16_t> ItfRuns(uint16_t before, const std::string& digits, uint16_t after)
{
	std::vector<uint16_t> runs{before};
	for (int i = 0; i < 4; ++i)
		runs.push_back(kNarrow);
	for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
		const char* bars = kDigitWidths[digits[i] - '0'];
		const char* spaces = kDigitWidths[digits[i + 1] - '0'];
		for (int k = 0; k < 5; ++k) {
			runs.push_back(bars[k] == '1' ? kWide : kNarrow);
			runs.push_back(spaces[k] == '1' ? kWide : kNarrow);
		}
	}
	runs.insert(runs.end(), {kWide, kNarrow, kNarrow, after});
	return runs;
}

TEST(ItfLine, ReadsOnlyWhatTheStrictRulesAllow)
{
	const std::string digits = "12345670";
	const uint16_t quiet = 10 * kNarrow;
	struct Case
	{
		const char* what;
		std::vector<uint16_t> runs;
		std::string digits;
		bool reads;
	};
	std::vector<Case> cases{
		{"a whole symbol", ItfRuns(quiet, digits, quiet), digits, true},
		{"the same, read backwards", {}, digits, true},
		{"another text", ItfRuns(quiet, digits, quiet), "12345678", false},
		{"a quiet zone of three modules after it", ItfRuns(quiet, digits, 3 * kNarrow), digits, false},
		{"cut by the line's end after the stop only", ItfRuns(quiet, digits, 0), digits, false},
		{"cut by both ends alike", ItfRuns(2, digits, 2), digits, true},
		{"a start pattern as wide as the wide bars", {}, digits, false},
		{"a bar three times too wide in the middle", {}, digits, false},
	};
	cases[1].runs = ItfRuns(quiet, digits, quiet);
	std::reverse(cases[1].runs.begin(), cases[1].runs.end());
	cases[6].runs = ItfRuns(quiet, digits, quiet);
	std::fill(cases[6].runs.begin() + 1, cases[6].runs.begin() + 5, kWide);
	cases[7].runs = ItfRuns(quiet, digits, quiet);
	cases[7].runs[15] = 3 * 3 * kWide;
	for (const Case& c : cases)
		EXPECT_EQ(vestrel::ItfLineReads(c.runs, c.digits), c.reads) << c.what;

	// A run of the symbol's own digits ending in a break of the pattern is no symbol: the line that leaves a
	// tilted symbol through its edge meets light paper after a few pairs, where no stop pattern stands.
	std::vector<uint16_t> broken = ItfRuns(quiet, digits, quiet);
	const std::size_t firstPairs = 1 + 4 + 2 * 10;
	broken.resize(firstPairs);
	broken.insert(broken.end(), {kWide, kNarrow, kWide, quiet});
	EXPECT_FALSE(vestrel::ItfLineReads(broken, "1234"));
}

// ---- The five attempts on photo-like pictures ----------------------------------------------------------------

/// The design's five attempts alone on a picture file's bytes.
vestrel::StillResult FiveAttempts(const std::vector<unsigned char>& file)
{
	vestrel::kit::LoadedPicture loaded = vestrel::kit::LoadPicture(file);
	EXPECT_FALSE(loaded.error);
	vestrel::DecodeOptions options;
	options.choices.thorough = false;
	return vestrel::DecodeStillPicture(std::move(loaded.picture), options);
}

TEST(LinearChecks, WrongTextsOfTheFiveAttemptsAreRefused)
{
	// Pictures from the wrong-text benchmark on which the design's attempts gave a wrong text: runs of an ITF's own
	// digits from a line that left a tilted symbol through its edge or broke off where the picture cuts it, and a
	// UPC-E whose blotted digits fit its check digit on two neighbouring lines. Each is refused with its reason and
	// the procedure goes on: the cut ITF's next attempt reads it whole.
	struct Case
	{
		const char* file;
		const char* why;
		const char* right; ///< what a later attempt reads; empty when none does
	};
	const std::vector<Case> cases{
		{"five-itf-tilted-edge.jpg", "ITF whose bars go on beside its quiet zone", ""},
		{"five-itf-cut-read-later.jpg", "ITF whose bars go on beside its quiet zone", "295329463179"},
		{"five-itf-pattern.jpg",
		 "ITF that breaks the pattern rules at its start, its widths, its stop or its quiet zones", ""},
		{"five-upce-blot.jpg", "UPC-E read on too few lines of its bars", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		const vestrel::StillResult result = FiveAttempts(ReadFile(SourceDir() / "tests/decode/fixtures" / c.file));
		EXPECT_EQ(vestrel::WideToUtf8(result.outcome.text), c.right);
		const auto refused =
			std::find_if(result.attempts.begin(), result.attempts.end(),
						 [&](const vestrel::AttemptReport& report) { return report.refused == c.why; });
		ASSERT_NE(refused, result.attempts.end());
		// A refused attempt counts as one that found nothing, and says why.
		EXPECT_EQ(refused->failure.reason, vestrel::FailureReason::NoSymbol);
		EXPECT_EQ(refused->failure.detail, c.why);
	}
}

TEST(LinearChecks, RightTextsStand)
{
	// Symbols of every checked symbology with a quiet zone, tilted within what a row still crosses whole, and an ITF
	// scan a strip only a few times the bars' spacing high: read as before, by the attempt that read them before.
	struct Case
	{
		const char* what;
		std::vector<std::string> zint;
		std::vector<std::string> convert; ///< what ImageMagick does to the symbol first
		const char* text;
	};
	const std::vector<Case> cases{
		{"ITF", {"-b", "3", "--height=40", "-d", "12345678"}, {}, "12345678"},
		{"ITF tilted", {"-b", "3", "--height=60", "-d", "0123456789"}, {"-rotate", "3"}, "0123456789"},
		{"ITF strip",
		 {"-b", "3", "--height=40", "-d", "55443322"},
		 {"-gravity", "center", "-crop", "x12+0+0"},
		 "55443322"},
		{"UPC-E", {"-b", "37", "--height=40", "-d", "0123456"}, {}, "01234565"},
		{"EAN-8", {"-b", "13", "--height=40", "-d", "1234567"}, {}, "12345670"},
		{"EAN-13", {"-b", "13", "--height=40", "-d", "590123412345"}, {"-rotate", "2"}, "5901234123457"},
		{"UPC-A", {"-b", "34", "--height=40", "-d", "72527273070"}, {}, "725272730706"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::vector<std::string> zint = c.zint;
		zint.insert(zint.begin(), {"--quietzones", "--notext", "--scale=2"});
		const std::filesystem::path symbol = Zint(zint, TempPath(".png"));
		std::vector<std::string> args{symbol.string(), "-background", "white"};
		args.insert(args.end(), c.convert.begin(), c.convert.end());
		args.insert(args.end(), {"-bordercolor", "white", "-border", "20", "+repage", "-type", "Grayscale"});
		const std::filesystem::path picture = TempPath(".png");
		args.push_back(picture.string());
		Convert(args);
		const vestrel::StillResult result = FiveAttempts(ReadFile(picture));
		EXPECT_EQ(vestrel::WideToUtf8(result.outcome.text), c.text);
		for (const vestrel::AttemptReport& report : result.attempts)
			EXPECT_EQ(report.refused, "") << "attempt " << report.number;
	}
}

} // namespace
