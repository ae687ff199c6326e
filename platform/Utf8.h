#pragma once
// UTF-8 and the wide (UTF-16) text the user interface holds: every layer that names files, devices
// or decoded text crosses between the two.

#include <string>
#include <string_view>

namespace vestrel {

/// Decodes all the bytes (zero bytes too) into `out` when given; each ill-formed sequence becomes one
/// U+FFFD. Returns whether every sequence was well-formed; without `out` it stops at the first that is not.
bool DecodeUtf8(std::string_view bytes, std::u16string* out);

/// Whether the bytes as a whole are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

/// UTF-8 up to the first zero byte; ill-formed sequences become U+FFFD. Never fails.
std::u16string Utf8ToWide(std::string_view bytes);

/// UTF-8 of a display text for output; an unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view text);

} // namespace vestrel
