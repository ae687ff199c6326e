// Escaping decoded text and file names for a terminal, character class by character class.

#include "platform/TerminalText.h"
#include "platform/Utf8.h"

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
		EXPECT_EQ(vestrel::EscapeControls(c.text), c.shown);
}

} // namespace

namespace {

using vestrel::Escaping;

TEST(TerminalText, WhatEachStreamEscapes)
{
	const Escaping pipe{}, terminal{.terminal = true}, lines{.lineBreaks = true}, both{true, true};
	const struct
	{
		std::u16string text;
		Escaping escaping;
		std::string shown;
	} cases[] = {
		// A pipe gets every character as it is, NUL and CR included.
		{std::u16string(u"a\0b\r\x1d\x1b\u202e\n", 8), pipe, std::string("a\0b\r\x1d\x1b\xe2\x80\xae\n", 10)},
		{u"ltr\u202aemb\u202bedd\u202cpop\u202dlro\u202erlo", terminal,
		 "ltr\\u202aemb\\u202bedd\\u202cpop\\u202dlro\\u202erlo"},
		{u"\u2066iso\u2067lri\u2068fsi\u2069", terminal, "\\u2066iso\\u2067lri\\u2068fsi\\u2069"},
		{u"line\u2028para\u2029\u2027\u206a", terminal, "line\\u2028para\\u2029\xe2\x80\xa7\xe2\x81\xaa"},
		{u"a\nb\rc\td\x1b", lines, "a\\x0ab\\x0dc\td\x1b"},
		{u"a\nb\rc\td\x1b", both, "a\\x0ab\\x0dc\td\\x1b"},
		{u"\U0001F600\n", both, "\xf0\x9f\x98\x80\\x0a"},
	};
	for (const auto& c : cases) {
		EXPECT_EQ(vestrel::EscapeText(c.text, c.escaping), c.shown) << testing::PrintToString(c.shown);
		// The C API escapes a text by its UTF-8 bytes: the same rule, the same output.
		EXPECT_EQ(vestrel::EscapeBytes(vestrel::WideToUtf8(c.text), c.escaping), c.shown)
			<< testing::PrintToString(c.shown);
	}
}

TEST(TerminalText, FileNamesKeepTheirBytesUnlessOnATerminal)
{
	const Escaping pipe{}, terminal{.terminal = true}, lines{.lineBreaks = true};
	const struct
	{
		std::string name;
		Escaping escaping;
		std::string shown;
	} cases[] = {
		{"caf\xe9\x1b[2J.png", pipe, "caf\xe9\x1b[2J.png"},
		{"caf\xe9\x1b[2J.png", terminal, "caf\\xe9\\x1b[2J.png"},
		{"ok \xc3\xa9\xe2\x80\xae\xc2\x9b.png", terminal, "ok \xc3\xa9\\u202e\\u009b.png"},
		// Cut-off, overlong and surrogate sequences are bytes, not characters.
		{"\xe4\xbd|\xc0\xaf|\xed\xa0\x80|\xf0\x9f\x98\x80", terminal,
		 "\\xe4\\xbd|\\xc0\\xaf|\\xed\\xa0\\x80|\xf0\x9f\x98\x80"},
		{"a\nother.png: b\r", lines, "a\\x0aother.png: b\\x0d"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(vestrel::EscapeBytes(c.name, c.escaping), c.shown) << testing::PrintToString(c.name);
}

} // namespace
