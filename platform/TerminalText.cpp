/*
 * Replaces the characters that the chosen escaping names with visible escapes and copies the rest.
 * UTF-16 text is converted to UTF-8 run by run between escapes. Bytes are walked one well-formed
 * sequence at a time, and IsEscaped decides for both.
 */
#include "platform/TerminalText.h"

#include "platform/Utf8.h"

#include <cstdio>

namespace vestrel {

namespace {

bool IsEscaped(char32_t c, Escaping escaping)
{
	// A carriage return is escaped for either flag, as on a terminal it lets later text overwrite
	// the line; a newline only for lineBreaks.
	if (c == U'\n' || c == U'\r')
		return escaping.lineBreaks || (c == U'\r' && escaping.terminal);
	if (!escaping.terminal || c == U'\t')
		return false;
	return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
		   c == 0x2028 || c == 0x2029;
}

void AppendEscape(std::string& out, char32_t c)
{
	char escape[8];
	std::snprintf(escape, sizeof escape, c < 0x80 ? "\\x%02x" : "\\u%04x", unsigned(c));
	out += escape;
}

void AppendByteEscape(std::string& out, unsigned char byte)
{
	char escape[8];
	std::snprintf(escape, sizeof escape, "\\x%02x", unsigned(byte));
	out += escape;
}

// Length of the well-formed UTF-8 sequence at the start of `bytes`, 0 when there is none.
std::size_t SequenceLength(std::string_view bytes)
{
	const auto lead = static_cast<unsigned char>(bytes[0]);
	// Bytes that cannot lead a sequence also land on 4 here; IsUtf8 then rejects them.
	const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : 4;
	return length <= bytes.size() && IsUtf8(bytes.substr(0, length)) ? length : 0;
}

} // namespace

std::string EscapeText(std::u16string_view text, Escaping escaping)
{
	std::string out;
	out.reserve(text.size());
	std::size_t plain = 0; // start of the run not yet written
	for (std::size_t i = 0; i < text.size(); ++i) {
		const char16_t c = text[i];
		if (!IsEscaped(c, escaping))
			continue;
		// Surrogates are not escaped, so a run cannot end inside a pair.
		out += WideToUtf8(text.substr(plain, i - plain));
		AppendEscape(out, c);
		plain = i + 1;
	}
	out += WideToUtf8(text.substr(plain));
	return out;
}

std::string EscapeBytes(std::string_view bytes, Escaping escaping)
{
	std::string out;
	out.reserve(bytes.size());
	for (std::size_t i = 0; i < bytes.size();) {
		const std::size_t length = SequenceLength(bytes.substr(i));
		// Only one byte is passed over, so a cut-off E2 82 at the end comes out as \xe2\x82.
		if (length == 0) {
			if (escaping.terminal)
				AppendByteEscape(out, static_cast<unsigned char>(bytes[i]));
			else
				out += bytes[i];
			++i;
			continue;
		}
		const std::string_view sequence = bytes.substr(i, length);
		std::u16string wide;
		DecodeUtf8(sequence, &wide);
		// A character beyond the basic plane is two surrogates, none of which is ever escaped.
		if (wide.size() == 1 && IsEscaped(wide[0], escaping))
			AppendEscape(out, wide[0]);
		else
			out += sequence;
		i += length;
	}
	return out;
}

std::string EscapeControls(std::u16string_view text)
{
	return EscapeText(text, {.terminal = true});
}

} // namespace vestrel
