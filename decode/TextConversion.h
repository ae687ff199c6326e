#pragma once
// Decoded bytes to display text: as UTF-8, or in the locale's legacy code page.

#include "platform/Utf8.h"

#include <string>
#include <string_view>

namespace vestrel {

/// The display text of decoded bytes up to the first zero byte: UTF-8 when `utf8`, otherwise the
/// legacy code page of the locale. Throws when that code page cannot be used.
std::u16string DecodedBytesToText(std::string_view bytes, bool utf8);

/// Bytes up to the first zero byte in the locale's legacy code page (LegacyCodePage()).
std::u16string AnsiToWide(std::string_view bytes);
/// Same in a named iconv code page; bytes the code page does not define become U+FFFD.
/// Throws std::system_error when the code page cannot be opened.
std::u16string AnsiToWide(std::string_view bytes, const std::string& codePage);

} // namespace vestrel
