#pragma once
// The JSON line that --json writes for each file.

#include "decode/StillDecode.h"

#include <string>
#include <string_view>

namespace vestrel::cli {

/// A JSON string literal of UTF-8 text, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(std::string_view utf8);

/// {"file":..., "status":..., "text":..., "attempt":n|null, "points":[[x,y],...]} without a line break.
std::string JsonLine(std::string_view file, std::string_view status, const StillResult& result);

} // namespace vestrel::cli
