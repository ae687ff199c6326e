// Escaping decoded text for a terminal, character class by character class.

#include "cli/TerminalText.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalText, EscapesEveryControlButTabAndNewline)
{
	const struct
	{
		std::u16string text;
		std::string shown;
	} cases[] = {
		{u"plain text", "plain text"},
		{u"tab\tand\nnewline", "tab\tand\nnewline"},
		{u"\x1b[2J", "\\x1b[2J"},
		{std::u16string(u"nul\0here", 8), "nul\\x00here"},
		{u"del\x7f", "del\\x7f"},
		{u"csi\x9b"
		 u"31m",
		 "csi\\u009b31m"},
		{u"中文\r", "中文\\x0d"},
		{u"back\\slash", "back\\slash"},
		{u"\xa0kept", "\xc2\xa0kept"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(vestrel::cli::EscapeControls(c.text), c.shown);
}

} // namespace
