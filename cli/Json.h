#pragma once
// The JSON line that --json writes for each file.

#include "search/FindSymbols.h"

#include <string>
#include <string_view>

namespace vestrel::cli {

/// A JSON string literal of UTF-8 text, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(std::string_view utf8);

/// {"file", "status", "reason" (null when found), then the first symbol's "format", "text", "attempt", "scale",
/// "rotation", "points":[[x,y],...]} (empty text and nulls when none), without a line break.
std::string JsonLine(std::string_view file, std::string_view status, const SearchResult& search);

/// {"file", "status", "reason", "symbols":[{"format", "text", "attempt", "scale", "rotation", "points"}, ...]}.
std::string JsonAllLine(std::string_view file, std::string_view status, const SearchResult& search);

/// {"file", "status":"error", "reason", "error":message} for a file that could not be read.
std::string JsonErrorLine(std::string_view file, FailureReason reason, std::string_view message);

} // namespace vestrel::cli
