#pragma once
// Text on its way out: a symbol's content or a file's name must not be able to drive the terminal, nor
// make one file's line look like another's. The command line and the C API (and through it Python) write by
// this one rule.

#include <string>
#include <string_view>

namespace vestrel {

/// What one output stream escapes; nothing by default, so a pipe gets the text as it is.
struct Escaping
{
	/// For a terminal: every control character but tab and newline (C0 and DEL as "\x1b", C1 as "\u009b"),
	/// the bidi controls U+202A-U+202E and U+2066-U+2069, U+2028 and U+2029; terminals act on all of these.
	bool terminal = false;
	/// For one line per file: newline and carriage return ("\x0a", "\x0d"), which line readers split at.
	bool lineBreaks = false;
};

/// UTF-8 of `text` with what `escaping` names written as escapes; a backslash stays as it is.
std::string EscapeText(std::u16string_view text, Escaping escaping);

/// Bytes that may or may not be UTF-8, such as a file's name, with what `escaping` names written as escapes; on a
/// terminal a byte that is not part of well-formed UTF-8 is written as "\xff", otherwise it stays as it is, so
/// that a name still opens the file. Well-formed UTF-8 comes out as EscapeText writes it.
std::string EscapeBytes(std::string_view bytes, Escaping escaping);

/// The text escaped for a terminal.
std::string EscapeControls(std::u16string_view text);

} // namespace vestrel
