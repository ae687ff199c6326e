/*
 * Decodes UTF-8 one sequence at a time and appends UTF-16 units, putting one replacement character
 * where a sequence is cut short or its value is not allowed.
 */
#include "Utf16.h"

namespace vestrel {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool Continuation(unsigned char c)
{
	return (c & 0xC0) == 0x80;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view bytes)
{
	std::u16string out;
	out.reserve(bytes.size());
	std::size_t i = 0;
	while (i < bytes.size()) {
		const unsigned char c = static_cast<unsigned char>(bytes[i]);
		int length = 0;
		char32_t code = 0;
		// The smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
		// refused as overlong.
		char32_t minimum = 0;
		if (c < 0x80) {
			out.push_back(c);
			++i;
			continue;
		} else if ((c & 0xE0) == 0xC0) {
			length = 2, code = c & 0x1F, minimum = 0x80;
		} else if ((c & 0xF0) == 0xE0) {
			length = 3, code = c & 0x0F, minimum = 0x800;
		} else if ((c & 0xF8) == 0xF0) {
			length = 4, code = c & 0x07, minimum = 0x10000;
		}
		int taken = 1;
		while (length && taken < length && i + taken < bytes.size() &&
			   Continuation(static_cast<unsigned char>(bytes[i + taken]))) {
			code = (code << 6) | (static_cast<unsigned char>(bytes[i + taken]) & 0x3F);
			++taken;
		}
		if (!length || taken < length || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
			out.push_back(kReplacement);
			// The byte that broke the sequence is not skipped: E2 82 41 gives one U+FFFD, then
			// "A".
			i += taken;
			continue;
		}
		// U+1F600 leaves 0xF600, which splits into D83D and DE00.
		if (code >= 0x10000) {
			code -= 0x10000;
			out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
			out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
		} else {
			out.push_back(static_cast<char16_t>(code));
		}
		i += taken;
	}
	return out;
}

} // namespace vestrel
