#pragma once
// The legacy code page that stands in for the thread's ANSI code page of the original platform.

#include <string>
#include <string_view>

namespace vestrel {

/// The iconv name of the code page Windows would use as ANSI code page for a locale name such as
/// "zh_CN.UTF-8" or "sr_RS@latin": chosen from the language (and territory for Chinese), CP1252 otherwise.
std::string CodePageForLocale(std::string_view locale);

/// The code page of the process's character-type locale, or of LC_ALL, LC_CTYPE, LANG in that order
/// while the process still runs in the plain "C" locale.
std::string LegacyCodePage();

} // namespace vestrel
