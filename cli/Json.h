#pragma once
// The JSON line that --json writes for each file.

#include "search/FindSymbols.h"

#include <string>
#include <string_view>

namespace vestrel::cli {

/// A JSON string literal of UTF-8 text, quotes included, every character kept (a zero as \u0000); bytes that
/// are not UTF-8 become U+FFFD. Controls, bidi controls and line separators are \u escapes, inert on a terminal.
std::string JsonString(std::string_view utf8);

/// {"file", "file_bytes" (base64, only when the name is not UTF-8), "status", "reason" (null when found), "refused"
/// (why the last text a check refused was not believed; only when one was), then the
/// first symbol's "format", "text", "bytes" (base64 of the content), "attempt", "scale", "rotation",
/// "points":[[x,y],...]} (empty texts and nulls when none), without a line break.
std::string JsonLine(std::string_view file, std::string_view status, const SearchResult& search);

/// {"file", "status", "reason", "refused", "symbols":[{"format", "text", "bytes", "attempt", "scale", "rotation",
/// "points"},
/// ...]}.
std::string JsonAllLine(std::string_view file, std::string_view status, const SearchResult& search);

/// {"file", "status":"error", "reason", "error":message} for a file that could not be read or decoded in time;
/// `reason` is the reason's name.
std::string JsonErrorLine(std::string_view file, std::string_view reason, std::string_view message);

} // namespace vestrel::cli
