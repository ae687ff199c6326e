/*
 * Copies the text in runs between control characters, each run converted to UTF-8 and each control
 * character replaced by a printable escape.
 */
#include "TerminalText.h"

#include "platform/Utf8.h"

#include <cstdio>

namespace vestrel::cli {

namespace {

bool IsEscaped(char16_t c)
{
	if (c == u'\t' || c == u'\n')
		return false;
	return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

std::string EscapeControls(std::u16string_view text)
{
	std::string out;
	out.reserve(text.size());
	std::size_t plain = 0; // start of the run not yet written
	for (std::size_t i = 0; i < text.size(); ++i) {
		const char16_t c = text[i];
		if (!IsEscaped(c))
			continue;
		// Converting a whole run keeps surrogate pairs together, since no surrogate lies in the
		// escaped ranges.
		out += WideToUtf8(text.substr(plain, i - plain));
		char escape[8];
		std::snprintf(escape, sizeof escape, c < 0x80 ? "\\x%02x" : "\\u%04x", unsigned(c));
		out += escape;
		plain = i + 1;
	}
	out += WideToUtf8(text.substr(plain));
	return out;
}

} // namespace vestrel::cli
