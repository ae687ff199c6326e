#pragma once
// Decoded text on a terminal: a symbol's content must not be able to drive the terminal.

#include <string>
#include <string_view>

namespace vestrel::cli {

/// UTF-8 of `text` with every control character but tab and newline written as an escape: C0 and
/// DEL as "\x1b", C1 as "\u009b" (terminals act on both); a backslash stays as it is.
std::string EscapeControls(std::u16string_view text);

} // namespace vestrel::cli
