/*
 * Converts between UTF-8 and UTF-16 and checks UTF-8 with the same decoder. ClassifyLead gives the
 * shape of a sequence, and DecodeUtf8 collects its bits and appends one or two units. In both
 * directions, input that has no valid form becomes U+FFFD.
 */
#include "Utf8.h"

#include <cstdint>

namespace vestrel {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

std::string_view UpToZero(std::string_view bytes)
{
	return bytes.substr(0, bytes.find('\0'));
}

void AppendCodePoint(std::u16string& out, char32_t c)
{
	if (c < 0x10000) {
		out += char16_t(c);
	} else {
		// U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits DE00.
		c -= 0x10000;
		out += char16_t(0xD800 + (c >> 10));
		out += char16_t(0xDC00 + (c & 0x3FF));
	}
}

// Bounds of the first continuation byte by lead byte, so that overlong forms, surrogates and values
// beyond U+10FFFF are rejected at the earliest byte (the maximal-subpart rule).
struct LeadByte
{
	int continuations;
	uint8_t low;
	uint8_t high;
};

LeadByte ClassifyLead(uint8_t b)
{
	if (b >= 0xC2 && b <= 0xDF)
		return {1, 0x80, 0xBF};
	if (b == 0xE0)
		return {2, 0xA0, 0xBF};
	if (b == 0xED)
		return {2, 0x80, 0x9F};
	if (b >= 0xE1 && b <= 0xEF)
		return {2, 0x80, 0xBF};
	if (b == 0xF0)
		return {3, 0x90, 0xBF};
	if (b >= 0xF1 && b <= 0xF3)
		return {3, 0x80, 0xBF};
	if (b == 0xF4)
		return {3, 0x80, 0x8F};
	// Continuation bytes, C0, C1 and F5 to FF start no sequence.
	return {0, 0, 0};
}

} // namespace

bool DecodeUtf8(std::string_view bytes, std::u16string* out)
{
	bool wellFormed = true;
	auto replace = [&] {
		wellFormed = false;
		if (out)
			*out += kReplacement;
		// False tells the caller to stop: without output, the first fault settles the answer.
		return out != nullptr;
	};
	// Enough for the whole result, since no sequence gives more units than it has bytes.
	if (out)
		out->reserve(out->size() + bytes.size());
	std::size_t i = 0;
	while (i < bytes.size()) {
		const auto lead = uint8_t(bytes[i]);
		if (lead < 0x80) {
			if (out)
				*out += char16_t(lead);
			++i;
			continue;
		}
		const LeadByte shape = ClassifyLead(lead);
		if (shape.continuations == 0) {
			if (!replace())
				return false;
			++i;
			continue;
		}
		// Keeps the lead's payload: five, four or three bits for one, two or three continuations.
		// E2 82 AC starts with 2, then becomes 0x82 and 0x20AC.
		char32_t c = lead & (0x3F >> shape.continuations);
		std::size_t j = i + 1;
		int taken = 0;
		for (; taken < shape.continuations && j < bytes.size(); ++taken, ++j) {
			const auto b = uint8_t(bytes[j]);
			const uint8_t low = taken == 0 ? shape.low : 0x80;
			const uint8_t high = taken == 0 ? shape.high : 0xBF;
			if (b < low || b > high)
				break;
			c = (c << 6) | (b & 0x3F);
		}
		if (taken == shape.continuations) {
			if (out)
				AppendCodePoint(*out, c);
		} else if (!replace()) {
			return false;
		}
		// On a fault, j is at the byte that did not fit, which is read again as a lead: E2 82 41
		// gives one U+FFFD and then A.
		i = j;
	}
	return wellFormed;
}

std::u16string Utf8ToWide(std::string_view bytes)
{
	std::u16string out;
	DecodeUtf8(UpToZero(bytes), &out);
	return out;
}

bool IsUtf8(std::string_view bytes)
{
	return DecodeUtf8(bytes, nullptr);
}

std::string WideToUtf8(std::u16string_view text)
{
	std::string out;
	out.reserve(text.size());
	for (std::size_t i = 0; i < text.size(); ++i) {
		char32_t c = text[i];
		if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
			// D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step skips the low
			// half, already used.
			c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
			++i;
		} else if (c >= 0xD800 && c <= 0xDFFF) {
			// A surrogate without its partner has no UTF-8 form.
			c = kReplacement;
		}
		if (c < 0x80) {
			out += char(c);
		} else if (c < 0x800) {
			out += char(0xC0 | (c >> 6));
			out += char(0x80 | (c & 0x3F));
		} else if (c < 0x10000) {
			out += char(0xE0 | (c >> 12));
			out += char(0x80 | ((c >> 6) & 0x3F));
			out += char(0x80 | (c & 0x3F));
		} else {
			out += char(0xF0 | (c >> 18));
			out += char(0x80 | ((c >> 12) & 0x3F));
			out += char(0x80 | ((c >> 6) & 0x3F));
			out += char(0x80 | (c & 0x3F));
		}
	}
	return out;
}

} // namespace vestrel
