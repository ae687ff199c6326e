#pragma once
// UTF-8 bytes from the kernel to the wide text the dialog shows.

#include <string>
#include <string_view>

namespace vestrel {

/// UTF-8 to UTF-16; every ill-formed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);

} // namespace vestrel
