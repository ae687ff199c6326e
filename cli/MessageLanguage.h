#pragma once
// The language of vestrel-cli's human messages: the window's rule, so that both speak alike in one session.

#include <functional>
#include <string>

namespace vestrel::cli {

/// Reads one environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

/// Whether the user's first language that Vestrel speaks is Chinese, from LANGUAGE's list or else the first set
/// of LC_ALL, LC_MESSAGES and LANG: then the design's Chinese texts are kept, English otherwise. Read from the
/// environment rather than from setlocale(), which fails where the locale is not installed, as the window does.
bool SpeaksChinese(const EnvironmentLookup& lookup);

/// The message for a picture without a symbol, in the user's language; `--json`'s "status" never changes.
std::string NothingFoundMessage(bool chinese);

} // namespace vestrel::cli
