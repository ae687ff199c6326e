#pragma once
// Bytes in JSON, which holds only text: a symbol's content and a file name that is not UTF-8.

#include <string>
#include <string_view>

namespace vestrel::cli {

/// The standard base64 of the bytes (RFC 4648, with "=" padding, no line breaks).
std::string Base64(std::string_view bytes);

} // namespace vestrel::cli
