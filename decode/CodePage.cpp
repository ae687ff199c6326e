/*
 * Turns a locale name into a code page name: the name is split into language, territory and
 * modifier, a few languages are settled by territory or modifier, and the rest go through a table
 * with a fixed fallback. LegacyCodePage chooses which locale name takes that path. Nothing is
 * cached, so a later call follows a changed locale.
 */
#include "CodePage.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <iterator>

namespace vestrel {

namespace {

struct LanguageCodePage
{
	std::string_view language;
	std::string_view codePage;
};

// Windows' ANSI code page by language; Chinese, Serbian and Uzbek also depend on territory or script.
constexpr LanguageCodePage kCodePages[] = {
	{"ja", "CP932"},   {"ko", "CP949"},   {"th", "CP874"},  {"vi", "CP1258"}, {"el", "CP1253"}, {"he", "CP1255"},
	{"iw", "CP1255"},  {"ar", "CP1256"},  {"fa", "CP1256"}, {"ur", "CP1256"}, {"ug", "CP1256"}, {"ps", "CP1256"},
	{"sd", "CP1256"},  {"ckb", "CP1256"}, {"et", "CP1257"}, {"lv", "CP1257"}, {"lt", "CP1257"}, {"tr", "CP1254"},
	{"az", "CP1254"},  {"uz", "CP1254"},  {"cs", "CP1250"}, {"hu", "CP1250"}, {"pl", "CP1250"}, {"ro", "CP1250"},
	{"hr", "CP1250"},  {"sk", "CP1250"},  {"sl", "CP1250"}, {"sq", "CP1250"}, {"bs", "CP1250"}, {"tk", "CP1250"},
	{"ru", "CP1251"},  {"uk", "CP1251"},  {"be", "CP1251"}, {"bg", "CP1251"}, {"mk", "CP1251"}, {"sr", "CP1251"},
	{"kk", "CP1251"},  {"ky", "CP1251"},  {"mn", "CP1251"}, {"tt", "CP1251"}, {"ba", "CP1251"}, {"tg", "CP1251"},
	{"sah", "CP1251"}, {"cv", "CP1251"},
};

constexpr std::string_view kDefaultCodePage = "CP1252";

// Views into the string given to SplitLocale, valid only while that string lives; a part the name
// lacks stays empty.
struct LocaleParts
{
	std::string_view language;
	std::string_view territory;
	std::string_view modifier;
};

// language[_territory][.codeset][@modifier]
LocaleParts SplitLocale(std::string_view locale)
{
	LocaleParts parts;
	// The modifier comes off first, because the cut at the dot below would drop it as well:
	// "sr_RS.UTF-8@latin" gives sr, RS and latin.
	if (const auto at = locale.find('@'); at != std::string_view::npos) {
		parts.modifier = locale.substr(at + 1);
		locale = locale.substr(0, at);
	}
	locale = locale.substr(0, locale.find('.'));
	const auto underscore = locale.find('_');
	parts.language = locale.substr(0, underscore);
	if (underscore != std::string_view::npos)
		parts.territory = locale.substr(underscore + 1);
	return parts;
}

bool IsPlainLocale(std::string_view locale)
{
	return locale.empty() || locale == "C" || locale == "POSIX";
}

} // namespace

std::string CodePageForLocale(std::string_view locale)
{
	const LocaleParts parts = SplitLocale(locale);
	// Settled ahead of the table, which has no zh entry: zh_HK gives BIG5, zh_CN and a bare zh
	// give GB18030.
	if (parts.language == "zh") {
		const auto& t = parts.territory;
		return (t == "TW" || t == "HK" || t == "MO") ? "BIG5" : "GB18030";
	}
	// The script modifier overrides the language's usual script.
	if (parts.language == "sr" && parts.modifier == "latin")
		return "CP1250";
	if (parts.language == "uz" && parts.modifier == "cyrillic")
		return "CP1251";
	const auto* found = std::find_if(std::begin(kCodePages), std::end(kCodePages),
									 [&](const LanguageCodePage& entry) { return entry.language == parts.language; });
	return std::string(found != std::end(kCodePages) ? found->codePage : kDefaultCodePage);
}

std::string LegacyCodePage()
{
	// With a null locale, setlocale only reports the current one.
	if (const char* current = std::setlocale(LC_CTYPE, nullptr); current && !IsPlainLocale(current))
		return CodePageForLocale(current);
	// The first variable set and not empty decides, even if it names a plain locale: LC_ALL=C
	// beside LANG=ja_JP.UTF-8 gives CP1252, not CP932.
	for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
		if (const char* value = std::getenv(variable); value && *value)
			return CodePageForLocale(value);
	return std::string(kDefaultCodePage);
}

} // namespace vestrel
