/*
 * Checks how decoded barcode bytes become UTF-16 text and back. Bytes pass through a converter for
 * UTF-8 or a named code page, and that converter is picked by the text mode, by the ECI number a
 * segment declares, or by the locale. Utf8ToWide and AnsiToWide stop at the first zero byte, while
 * the whole-text functions keep zeros and leave the cut to DesignText. Tests whose result depends
 * on the locale first create a LocaleEnvironment, because the legacy code page comes from
 * environment variables and not from the process's C locale.
 */
#include "decode/TextConversion.h"
#include "decode/CodePage.h"
#include "decode/DecodeOutcome.h"
#include "pdf417/Pdf417Reader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <system_error>

using testing_support::LocaleEnvironment;
using vestrel::AnsiToWide;
using vestrel::DecodedBytesToWholeText;
using vestrel::TextMode;
using vestrel::Utf8ToWide;
using namespace std::string_literals;

namespace {

struct Case
{
	// A std::string, so that inputs written with the s suffix keep what follows an embedded zero;
	// a plain literal converted to a string ends there.
	std::string bytes;
	std::u16string text;
};

} // namespace

TEST(Utf8ToWide, Cases)
{
	// The number of U+FFFD matters. A sequence that is valid until it breaks off counts once, so
	// E4 BD before "b" gives one; bytes that cannot belong together count singly, so ED A0 80
	// gives three, as A0 may not follow ED. Some literals are split because \x takes in all hex
	// digits after it: "\xFFb" would be a single escape.
	const Case cases[] = {
		{"abc", u"abc"},
		{"", u""},
		{"\xE4\xBD\xA0\xE5\xA5\xBD", u"\u4F60\u597D"},
		{"ab\0cd"s, u"ab"},
		{"\0abc"s, u""},
		{"\xF0\x9F\x98\x80", u"\U0001F600"}, // outside the BMP: a surrogate pair
		{"a\xFF"
		 "b",
		 u"a\uFFFDb"},       // a byte that never occurs in UTF-8
		{"\xC3", u"\uFFFD"}, // cut off at the end
		{"\xE4\xBD"
		 "b",
		 u"\uFFFDb"},                                      // cut off before an ASCII byte: one replacement
		{"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong
		{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
		{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
		{"\x80\x80", u"\uFFFD\uFFFD"},                     // stray continuation bytes
		{"\xE4\xBD\0\xA0"s, u"\uFFFD"},                    // a zero byte ends even a sequence
	};
	for (const auto& c : cases)
		EXPECT_EQ(Utf8ToWide(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

TEST(Utf8ToWide, LongTextConvertsInFull)
{
	std::string bytes;
	std::u16string text;
	for (int i = 0; i < 5000; ++i) {
		bytes += "\xE4\xBD\xA0"
				 "a";
		text += u"\u4F60a";
	}
	EXPECT_EQ(Utf8ToWide(bytes), text);
}

TEST(AnsiToWide, Cases)
{
	struct Case
	{
		const char* codePage;
		std::string bytes;
		std::u16string text;
	};
	// Multi-byte sets cannot be split at ASCII values: in BIG5 the 41 of A7 41 is a trail byte,
	// not the letter A. CP932 mixes lengths, so 82 A0 is one character and the B1 after it
	// another.
	const Case cases[] = {
		{"CP1252", "abc", u"abc"},
		{"CP1252", "", u""},
		{"CP1252", "\x80", u"\u20AC"},
		{"CP1252", "caf\xE9", u"caf\u00E9"},
		{"CP1252", "ab\0\x80"s, u"ab"},
		{"CP1252",
		 "a\x81"
		 "b",
		 u"a\uFFFDb"}, // undefined in CP1252
		{"GB18030", "\xC4\xE3\xBA\xC3", u"\u4F60\u597D"},
		{"GB18030", "\xC4\xE3\xBA", u"\u4F60\uFFFD"}, // cut off
		{"GB18030", "\x81\x30\x81\x30", u"\u0080"},   // a four-byte sequence
		{"BIG5", "\xA7\x41\xA6\x6E", u"\u4F60\u597D"},
		{"CP932", "\x82\xA0\xB1", u"\u3042\uFF71"},
		{"CP1251", "\xCF\xF0\xE8\xE2\xE5\xF2", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
		{"CP1255", "\xF9\xEC\xE5\xED", u"\u05E9\u05DC\u05D5\u05DD"}, // last letter held back until the flush
	};
	for (const auto& c : cases)
		EXPECT_EQ(AnsiToWide(c.bytes, c.codePage), c.text) << c.codePage << " " << testing::PrintToString(c.bytes);
}

TEST(AnsiToWide, LongTextConvertsInFull)
{
	std::string bytes;
	std::u16string text;
	for (int i = 0; i < 3000; ++i) {
		// Three bytes a round put the pairs at changing offsets: a conversion in pieces of 4096
		// bytes would cut between C4 and E3 (4096 = 3 * 1365 + 1) and must carry the C4 over.
		bytes += "\xC4\xE3z";
		text += u"\u4F60z";
	}
	EXPECT_EQ(AnsiToWide(bytes, "GB18030"), text);
}

TEST(AnsiToWide, UnknownCodePageIsAnError)
{
	// Undecodable bytes are replaced, but an unknown code page name throws, even for plain ASCII
	// input.
	EXPECT_THROW(AnsiToWide("abc", "NO-SUCH-CODE-PAGE"), std::system_error);
}

TEST(DecodedBytesToWholeText, ChoosesUtf8OrTheLocaleCodePage)
{
	const LocaleEnvironment chinese("zh_CN.UTF-8");
	// With a null locale setlocale only queries. The process must still be in the "C" locale, or
	// the checks below would not show that the environment alone selects GB18030.
	ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
	EXPECT_EQ(DecodedBytesToWholeText("\xC4\xE3\xBA\xC3", TextMode::Ansi), u"\u4F60\u597D");
	EXPECT_EQ(DecodedBytesToWholeText("\xE4\xBD\xA0\xE5\xA5\xBD", TextMode::Utf8), u"\u4F60\u597D");
	EXPECT_EQ(DecodedBytesToWholeText("abc", TextMode::Ansi), u"abc");
	EXPECT_EQ(DecodedBytesToWholeText("abc", TextMode::Utf8), u"abc");
	EXPECT_EQ(DecodedBytesToWholeText("", TextMode::Ansi), u"");
	EXPECT_EQ(DecodedBytesToWholeText("", TextMode::Utf8), u"");
}

TEST(DecodedBytesToWholeText, WesternLocaleUsesCp1252)
{
	const LocaleEnvironment western("de_DE.UTF-8");
	// Byte 80 tells the two Western sets apart: the euro sign in CP1252, a control character in
	// ISO-8859-1.
	EXPECT_EQ(DecodedBytesToWholeText("\x80", TextMode::Ansi), u"\u20AC");
}

TEST(DecodedBytesToWholeText, AutoTakesWellFormedUtf8ElseLatin1)
{
	// The fallback covers the whole text, not single bytes: C3 A9 alone would be one character,
	// but the stray E9 after it turns all three bytes into Latin-1 characters.
	const Case cases[] = {
		{"", u""},
		{"abc\xE4\xBD\xA0", u"abc\u4F60"},
		{"Gr\xFC\xDF!", u"Gr\u00FC\u00DF!"},     // one ill-formed byte: every byte is Latin-1
		{"\xC3\xA9\xE9", u"\u00C3\u00A9\u00E9"}, // well-formed only in part
		{"a\0\xFF"s, u"a\0\u00FF"s},             // a zero byte ends nothing
	};
	for (const auto& c : cases)
		EXPECT_EQ(DecodedBytesToWholeText(c.bytes, TextMode::Auto), c.text) << testing::PrintToString(c.bytes);
}

TEST(EciCharset, RegistryNumbers)
{
	// An empty name means that the number declares no character set; text under 899, for instance,
	// is then converted by the mode, as the segment cases below show.
	const std::pair<int, const char*> cases[] = {
		{1, "ISO-8859-1"},
		{3, "ISO-8859-1"},
		{4, "ISO-8859-2"},
		{13, "ISO-8859-11"},
		{15, "ISO-8859-13"},
		{18, "ISO-8859-16"},
		{20, "CP932"},
		{21, "CP1250"},
		{24, "CP1256"},
		{25, "UTF-16BE"},
		{26, "UTF-8"},
		{27, "ASCII"},
		{28, "BIG5"},
		{29, "GB18030"},
		{30, "CP949"},
		{-1, ""},
		{14, ""},
		{19, ""},
		{899, ""},
		{999999, ""},
	};
	for (const auto& [eci, charset] : cases)
		EXPECT_EQ(vestrel::EciCharset(eci), charset) << eci;
	// Every set the table names must open, or a declared symbol would fail to decode.
	for (int eci = 0; eci < 1000; ++eci) {
		if (const std::string_view charset = vestrel::EciCharset(eci); !charset.empty()) {
			EXPECT_NO_THROW(vestrel::CharsetToWide("abc", std::string(charset))) << eci;
		}
	}
}

TEST(SegmentsToWholeText, DeclaredSetsWinAndTheRestFollowsTheMode)
{
	using Segments = std::vector<vestrel::pdf417::TextSegment>;
	const LocaleEnvironment chinese("zh_CN.UTF-8");
	struct Case
	{
		Segments segments;
		TextMode mode;
		std::u16string text;
	};
	// Each run is converted on its own: the 82 that ends a CP932 run does not join the E9 of the
	// next, so each becomes a U+FFFD. Undeclared C4 E3 shows the mode at work: one character in
	// Ansi under the Chinese locale, two replacements in Utf8, two Latin-1 characters in Auto.
	const Case cases[] = {
		{{{3, "Gr\xFC\xDF!"}}, TextMode::Utf8, u"Gr\u00FC\u00DF!"},
		{{{26, "\xE4\xBD\xA0"}}, TextMode::Ansi, u"\u4F60"},
		{{{29, "\xC4\xE3"}, {20, "\x82\xA0"}, {-1, "\xC4\xE3"}}, TextMode::Ansi, u"\u4F60\u3042\u4F60"},
		{{{29, "\xC4\xE3"}, {-1, "\xC4\xE3"}}, TextMode::Utf8, u"\u4F60\uFFFD\uFFFD"},
		{{{-1, "\xC4\xE3"}}, TextMode::Auto, u"\u00C4\u00E3"},
		{{{899, "\xE4\xBD\xA0"}}, TextMode::Auto, u"\u4F60"},          // binary: no set declared
		{{{25, "\0A\x4F\x60"s}}, TextMode::Ansi, u"A\u4F60"},          // zero bytes inside UTF-16
		{{{25, "\0A\0\0\0B"s}, {26, "C"}}, TextMode::Utf8, u"A\0BC"s}, // U+0000 ends nothing
		{{{-1, "a\0b"s}, {26, "C"}}, TextMode::Utf8, u"a\0bC"s},
		{{{26, "a\xFF"}, {20, "\x82"}, {27, "\xE9"}}, TextMode::Auto, u"a\uFFFD\uFFFD\uFFFD"}, // ill-formed
		{{}, TextMode::Auto, u""},
	};
	for (const auto& c : cases) {
		// The cases have no names, so a failure is identified by its ECI numbers and bytes.
		std::string shown;
		for (const auto& segment : c.segments)
			shown += std::to_string(segment.eci) + ":" + testing::PrintToString(segment.bytes) + " ";
		EXPECT_EQ(vestrel::SegmentsToWholeText(c.segments, c.mode), c.text) << shown << int(c.mode);
	}
}

// The text keeps every zero; only the window's text ends at the first one.
TEST(WholeText, KeepsZerosAndWhatFollowsThem)
{
	const LocaleEnvironment western("de_DE.UTF-8");
	for (const TextMode mode : {TextMode::Utf8, TextMode::Ansi, TextMode::Auto}) {
		EXPECT_EQ(vestrel::DecodedBytesToWholeText("a\0b\0"s, mode), u"a\0b\0"s) << int(mode);
		EXPECT_EQ(vestrel::DecodedBytesToWholeText("", mode), u"") << int(mode);
	}
	// Auto judges all the bytes: UTF-8 before the zero but not after it reads as ISO-8859-1 throughout.
	EXPECT_EQ(vestrel::DecodedBytesToWholeText("\xC3\xA9\0\xFF"s, TextMode::Auto), u"\u00C3\u00A9\0\u00FF"s);
	// The first run is UTF-16BE, where only the pair 00 00 is a U+0000; the zero halves of "A" and
	// "B" are not. The joined text has seven units, two of them zero.
	const std::vector<vestrel::pdf417::TextSegment> segments{{25, "\0A\0\0\0B"s}, {26, "C"}, {-1, "d\0e"s}};
	EXPECT_EQ(vestrel::SegmentsToWholeText(segments, TextMode::Utf8), u"A\0BCd\0e"s);
	// The window's text ends at the first zero, whichever run holds it.
	vestrel::DecodeOutcome outcome;
	outcome.text = vestrel::SegmentsToWholeText(segments, TextMode::Utf8);
	EXPECT_EQ(vestrel::DesignText(outcome), u"A");
	outcome.text = u"no zero";
	EXPECT_EQ(vestrel::DesignText(outcome), u"no zero");
}

TEST(CodePageForLocale, Languages)
{
	struct Case
	{
		const char* locale;
		const char* codePage;
	};
	// The encoding suffix does not decide: ko_KR.EUC-KR still gives CP949. Region matters for
	// Chinese, and the @latin modifier moves Serbian from CP1251 to CP1250. Locales without a
	// language of their own, such as "C", get CP1252.
	const Case cases[] = {
		{"zh_CN.UTF-8", "GB18030"}, {"zh_SG", "GB18030"},      {"zh_TW.UTF-8", "BIG5"},   {"zh_HK.Big5-HKSCS", "BIG5"},
		{"zh", "GB18030"},          {"ja_JP.UTF-8", "CP932"},  {"ko_KR.EUC-KR", "CP949"}, {"ru_RU.UTF-8", "CP1251"},
		{"uk_UA", "CP1251"},        {"sr_RS", "CP1251"},       {"sr_RS@latin", "CP1250"}, {"pl_PL.UTF-8", "CP1250"},
		{"el_GR", "CP1253"},        {"tr_TR.UTF-8", "CP1254"}, {"he_IL", "CP1255"},       {"ar_EG.UTF-8", "CP1256"},
		{"lt_LT", "CP1257"},        {"vi_VN", "CP1258"},       {"th_TH.UTF-8", "CP874"},  {"en_US.UTF-8", "CP1252"},
		{"de_DE@euro", "CP1252"},   {"C", "CP1252"},           {"POSIX", "CP1252"},       {"", "CP1252"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(vestrel::CodePageForLocale(c.locale), c.codePage) << c.locale;
}

TEST(LegacyCodePage, EnvironmentPrecedence)
{
	const LocaleEnvironment base("ja_JP.UTF-8");
	EXPECT_EQ(vestrel::LegacyCodePage(), "CP932");
	// The variables are set from weakest to strongest, each overriding the one before; with LC_ALL
	// set first, the change of LC_CTYPE would not show. The answer must follow each setenv, so a
	// value cached from the first call would fail here.
	setenv("LC_CTYPE", "ko_KR.UTF-8", 1);
	EXPECT_EQ(vestrel::LegacyCodePage(), "CP949");
	setenv("LC_ALL", "ru_RU.UTF-8", 1);
	EXPECT_EQ(vestrel::LegacyCodePage(), "CP1251");
}

// The table above checks names only; this checks that the converter knows them, since AnsiToWide
// throws on one it cannot open.
TEST(LegacyCodePage, EveryChosenCodePageOpens)
{
	// Whatever the locale, the conversion must not fail for want of the code page.
	for (const char* locale : {"zh_CN", "zh_TW", "ja_JP", "ko_KR", "ru_RU", "pl_PL", "el_GR", "tr_TR", "he_IL", "ar_EG",
							   "lt_LT", "vi_VN", "th_TH", "en_US"})
		EXPECT_NO_THROW(AnsiToWide("abc", vestrel::CodePageForLocale(locale))) << locale;
}

TEST(WideToUtf8, RoundTripsAndReplacesLoneSurrogates)
{
	// One character of each UTF-8 length, from one to four bytes; the surrogate pair must merge
	// into a single four-byte sequence.
	EXPECT_EQ(vestrel::WideToUtf8(u"a\u00E9\u4F60\U0001F600"), "a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80");
	EXPECT_EQ(vestrel::WideToUtf8(std::u16string{u'x', char16_t(0xD800), u'y'}), "x\xEF\xBF\xBDy");
	EXPECT_EQ(vestrel::WideToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
}
