// The language of vestrel-cli's messages: the user's first language that Vestrel speaks, as in the window, with
// --json's "status" and the exit status the same in every language.

#include "cli/MessageLanguage.h"
#include "RunCli.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace cli_test;

namespace {

// The language choice is tested first as a plain function, with a map standing in for the
// environment, and then through the program with real variables set. Between the two, the English
// wording is compared with the window's translation catalogue, which ties the command line, the
// window and the constant used by the other tests together. Changing the message in one place
// alone makes a test fail.
struct LanguageCase
{
	std::map<std::string, std::string> env;
	bool chinese;
};

TEST(MessageLanguage, FirstLanguageVestrelSpeaksDecides)
{
	const LanguageCase cases[] = {
		{{}, false},
		{{{"LANG", "C"}}, false},
		{{{"LANG", "C.UTF-8"}}, false},
		{{{"LANG", "zh_CN.UTF-8"}}, true},
		{{{"LANG", "zh_TW.Big5"}}, true},
		{{{"LANG", "en_US.UTF-8"}}, false},
		{{{"LANG", "de_DE.UTF-8"}}, false},
		// LANGUAGE's list comes first and a language Vestrel does not speak is passed over.
		{{{"LANGUAGE", "de:zh_CN"}, {"LANG", "en_US.UTF-8"}}, true},
		{{{"LANGUAGE", "en:zh_CN"}, {"LANG", "zh_CN.UTF-8"}}, false},
		{{{"LANGUAGE", ""}, {"LANG", "zh_CN.UTF-8"}}, true},
		// The first locale variable that is set wins, as for messages.
		{{{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, true},
		{{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, false},
		{{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_SG.UTF-8"}}, true},
	};
	for (const LanguageCase& c : cases) {
		// An unset variable gives a null pointer and an empty one gives "", so both can be told
		// apart; the rows expect an empty one to be passed over. The pointer stays valid because
		// the map outlives the call.
		const auto lookup = [&](const char* name) -> const char* {
			const auto found = c.env.find(name);
			return found == c.env.end() ? nullptr : found->second.c_str();
		};
		std::string shown;
		for (const auto& [name, value] : c.env)
			shown += name + "=" + value + " ";
		EXPECT_EQ(vestrel::cli::SpeaksChinese(lookup), c.chinese) << shown;
	}
}

TEST(MessageLanguage, EnglishTextIsTheWindowsCatalogues)
{
	std::ifstream file(testing_support::SourceDir() / "translations/vestrel_en.ts");
	ASSERT_TRUE(file) << "the window's English catalogue";
	std::stringstream catalogue;
	catalogue << file.rdbuf();
	// The catalogue is keyed by the Chinese text, so the Chinese message finds the entry.
	const std::string source = "<source>" + vestrel::cli::NothingFoundMessage(true) + "</source>";
	const std::string text = catalogue.str();
	const auto at = text.find(source);
	ASSERT_NE(at, std::string::npos);
	// Searching from the entry's own position picks its translation rather than an earlier one.
	// The tag must match exactly, without attributes.
	const auto begin = text.find("<translation>", at) + std::string("<translation>").size();
	EXPECT_EQ(text.substr(begin, text.find("</translation>", begin) - begin), vestrel::cli::NothingFoundMessage(false));
	EXPECT_EQ(vestrel::cli::NothingFoundMessage(false), kNothingFound);
}

TEST(MessageLanguage, OnlyTheMessageFollowsTheLanguage)
{
	const std::string blank = testing_support::TempPath(".png").string();
	testing_support::Convert({"-size", "80x60", "xc:white", blank});
	Options chinese;
	// LANGUAGE, LC_ALL and LC_MESSAGES would each override LANG, so all three are cleared.
	chinese.env = {
		{"LANGUAGE", std::nullopt}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", "zh_CN.UTF-8"}};
	Options english;
	english.env = {
		{"LANGUAGE", std::nullopt}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", "en_US.UTF-8"}};

	const Outcome inChinese = RunCli({blank}, chinese);
	const Outcome inEnglish = RunCli({blank}, english);
	EXPECT_EQ(inChinese.err, kNothingFoundStatus + "\n");
	EXPECT_EQ(inEnglish.err, kNothingFound + "\n");
	EXPECT_EQ(inChinese.status, inEnglish.status);

	// A script's view does not change.
	for (const std::vector<std::string>& args : {std::vector<std::string>{"--json", blank}, {"--version"}})
		EXPECT_EQ(RunCli(args, chinese).out, RunCli(args, english).out);
	// Equal output in both languages does not show which text is used; this pins the status to the
	// Chinese one even for an English user.
	EXPECT_NE(RunCli({"--json", blank}, english).out.find("\"status\":\"" + kNothingFoundStatus + "\""),
			  std::string::npos);
}

} // namespace
