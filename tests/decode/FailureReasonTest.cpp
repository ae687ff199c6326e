// Why a decode fails: every reason the chain gives, on real pictures and real plug-in entry points.

#include "decode/FailureReason.h"
#include "decode/DecodePicture.h"
#include "decode/StillDecode.h"

#include "kit/BmpReader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace testing_support;
using vestrel::FailureReason;

namespace {

std::filesystem::path Scene(const std::vector<std::string>& convert)
{
	const auto bmp = TempPath(".bmp");
	std::vector<std::string> args = convert;
	args.push_back("-type");
	args.push_back("TrueColor");
	args.push_back("BMP3:" + bmp.string());
	Convert(args);
	return bmp;
}

unsigned char* PluginWithoutText(unsigned char*, unsigned int, unsigned int, unsigned int& length)
{
	length = 0;
	return nullptr;
}

unsigned char* PluginThatThrows(unsigned char*, unsigned int, unsigned int, unsigned int&)
{
	throw std::runtime_error("plug-in state broken");
}

} // namespace

TEST(FailureReason, NamesThatScriptsRelyOn)
{
	const struct
	{
		FailureReason reason;
		const char* name;
	} cases[] = {
		{FailureReason::None, ""},
		{FailureReason::FileUnreadable, "file-unreadable"},
		{FailureReason::NotAPicture, "not-a-picture"},
		{FailureReason::PictureTooLarge, "picture-too-large"},
		{FailureReason::NoSymbol, "no-symbol"},
		{FailureReason::SymbolNotVerified, "symbol-not-verified"},
		{FailureReason::PluginFailed, "plugin-failed"},
		{FailureReason::ReaderError, "reader-error"},
		{FailureReason::Timeout, "timeout"},
	};
	for (const auto& c : cases) {
		EXPECT_EQ(vestrel::ReasonName(c.reason), c.name);
		EXPECT_EQ(vestrel::ReasonText(c.reason).empty(), c.reason == FailureReason::None);
	}
}

TEST(FailureReason, EveryWayTheStillProcedureEnds)
{
	const auto qr = Zint({"-b", "58", "--quietzones", "-d", "Vestrel reasons"}, TempPath(".bmp"));
	const struct
	{
		const char* name;
		std::filesystem::path file;
		vestrel::DoDecodeFn plugin;
		FailureReason reason;
		std::string detail;
	} cases[] = {
		{"decoded", qr, nullptr, FailureReason::None, ""},
		{"dark blank", Scene({"-size", "120x90", "xc:black"}), nullptr, FailureReason::NoSymbol, "too little contrast"},
		{"texture", Scene({"-seed", "5", "-size", "160x120", "plasma:fractal"}), nullptr, FailureReason::NoSymbol, ""},
		{"damaged PDF417", DamagedPdf417(), nullptr, FailureReason::SymbolNotVerified,
		 "PDF417 error correction failed"},
		{"plug-in without text", qr, PluginWithoutText, FailureReason::PluginFailed, ""},
		{"plug-in that throws", qr, PluginThatThrows, FailureReason::ReaderError, "plug-in state broken"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const vestrel::StillResult result = vestrel::DecodeStillFile(c.file, {c.plugin, vestrel::TextMode::Utf8});
		EXPECT_EQ(result.outcome.success(), c.reason == FailureReason::None);
		EXPECT_EQ(result.failure.reason, c.reason);
		EXPECT_EQ(result.failure.detail, c.detail);
		// Every attempt that ran is reported with the size it decoded; only a success ends them early.
		const std::size_t ran = c.reason == FailureReason::None ? std::size_t(result.attempt + 1) : 5;
		ASSERT_EQ(result.attempts.size(), ran);
		const vestrel::kit::Picture loaded = vestrel::kit::LoadBmp(c.file);
		EXPECT_EQ(result.attempts[0].width, 2 * loaded.width());
		EXPECT_EQ(result.attempts[ran - 1].failure.reason, result.outcome.failure.reason);
	}
}

TEST(FailureReason, MostTellingAttemptSpeaksForThePicture)
{
	// The damaged symbol is still read at the larger scales; at the smallest, nothing is found any more.
	const vestrel::StillResult result = vestrel::DecodeStillFile(DamagedPdf417(), {nullptr, vestrel::TextMode::Utf8});
	ASSERT_EQ(result.attempts.size(), 5u);
	EXPECT_EQ(result.attempts[0].failure.reason, FailureReason::SymbolNotVerified);
	EXPECT_EQ(result.attempts[4].failure.reason, FailureReason::NoSymbol);
	EXPECT_EQ(result.outcome.failure.reason, FailureReason::NoSymbol); // the last attempt's outcome, as before
	EXPECT_EQ(result.failure.reason, FailureReason::SymbolNotVerified);

	EXPECT_EQ(vestrel::MoreTelling(FailureReason::NoSymbol, FailureReason::ReaderError), FailureReason::ReaderError);
	EXPECT_EQ(vestrel::MoreTelling(FailureReason::SymbolNotVerified, FailureReason::ReaderError),
			  FailureReason::SymbolNotVerified);
	EXPECT_EQ(vestrel::MoreTelling(FailureReason::PluginFailed, FailureReason::NoSymbol), FailureReason::PluginFailed);
	// What the attempts that never ran would have said is unknown: the deadline speaks for the picture.
	EXPECT_EQ(vestrel::MoreTelling(FailureReason::SymbolNotVerified, FailureReason::Timeout), FailureReason::Timeout);
}

TEST(FailureReason, EmptyGrayImageIsNoSymbolNotAnError)
{
	const vestrel::DecodeOutcome outcome =
		vestrel::DecodeGray({nullptr, 0, 0}, {nullptr, vestrel::TextMode::Utf8, vestrel::DecodeSettings::Live});
	EXPECT_FALSE(outcome.success());
	EXPECT_EQ(outcome.failure.reason, FailureReason::NoSymbol);
}

// Both the still procedure and the command line's search report through this fold: the detail must travel
// with its reason, the first of equals stays, and a success clears what the misses before it said.
TEST(FailureReason, FoldKeepsTheFirstMostTellingFailureWithItsDetail)
{
	vestrel::FailureFold fold;
	EXPECT_FALSE(fold.Result(false));
	for (const vestrel::Failure& failure :
		 {vestrel::Failure{FailureReason::NoSymbol, "a"}, vestrel::Failure{FailureReason::ReaderError, "b"},
		  vestrel::Failure{FailureReason::NoSymbol, "c"}, vestrel::Failure{FailureReason::ReaderError, "d"},
		  vestrel::Failure{}})
		fold.Consider(failure);
	EXPECT_EQ(fold.Result(false), (vestrel::Failure{FailureReason::ReaderError, "b"}));
	EXPECT_FALSE(fold.Result(true));
}

// The caller's deadline: no attempt begins once it has passed, and the timeout speaks for the picture.
TEST(FailureReason, NoAttemptBeginsOnceTheDeadlineHasPassed)
{
	const auto qr = Zint({"-b", "58", "--scale=3", "-d", "deadline"}, TempPath(".bmp"));
	vestrel::DecodeOptions options;
	options.choices.thorough = true;
	options.deadline = vestrel::Deadline::After({});
	const vestrel::StillResult late = vestrel::DecodeStillPicture(vestrel::kit::LoadBmp(qr), options);
	EXPECT_FALSE(late.outcome.success());
	EXPECT_TRUE(late.attempts.empty());
	EXPECT_EQ(late.failure.reason, FailureReason::Timeout);

	// A deadline far ahead changes nothing.
	options.deadline = vestrel::Deadline::After(std::chrono::hours(1));
	const vestrel::StillResult early = vestrel::DecodeStillPicture(vestrel::kit::LoadBmp(qr), options);
	ASSERT_TRUE(early.outcome.success());
	EXPECT_EQ(early.attempt, 0);
	EXPECT_FALSE(early.failure);
}
