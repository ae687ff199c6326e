#pragma once
// Decoded bytes to display text: in the character set the symbol declares, else as UTF-8, in the
// locale's legacy code page or by a guess, as the user chose.

#include "platform/Utf8.h"

#include <string>
#include <string_view>
#include <vector>

namespace vestrel::pdf417 {
struct TextSegment;
}

namespace vestrel {

/// How bytes whose character set the symbol does not declare become text: the window's "UTF8" box
/// ticked (Utf8) or not (Ansi), or the command line's default (Auto: UTF-8 when well-formed, else
/// ISO-8859-1; the reader library's own reading for its results).
enum class TextMode { Utf8, Ansi, Auto };

/// The mode the window and the live path use for the state of the "UTF8" box.
constexpr TextMode BoxTextMode(bool utf8Ticked)
{
	return utf8Ticked ? TextMode::Utf8 : TextMode::Ansi;
}

/// The text of undeclared bytes by the mode, all of them, zero bytes and what follows them included. Throws when
/// the locale's legacy code page cannot be used (Ansi).
std::u16string DecodedBytesToWholeText(std::string_view bytes, TextMode mode);

/// The iconv name of the character set an ECI assignment number declares; empty when it declares
/// none (no ECI, binary data, a reserved or unknown number), so that the mode's rule applies.
std::string_view EciCharset(int eci);

/// Runs of bytes, each under the ECI in force (-1 none), joined into one text, every run whole: a declared
/// character set wins over the mode.
std::u16string SegmentsToWholeText(const std::vector<pdf417::TextSegment>& segments, TextMode mode);

/// Bytes up to the first zero byte in the locale's legacy code page (LegacyCodePage()).
std::u16string AnsiToWide(std::string_view bytes);
/// Same in a named iconv code page; bytes the code page does not define become U+FFFD.
/// Throws std::system_error when the code page cannot be opened.
std::u16string AnsiToWide(std::string_view bytes, const std::string& codePage);
/// All the bytes, zero bytes included (UTF-16 needs them), in a named iconv character set; bytes it
/// does not define become U+FFFD. Throws std::system_error when the set cannot be opened.
std::u16string CharsetToWide(std::string_view bytes, const std::string& charset);

} // namespace vestrel
