/*
 * Packs three bytes at a time into a 24-bit group and writes it as four six-bit digits.
 */
#include "Base64.h"

#include <cstdint>

namespace vestrel::cli {

std::string Base64(std::string_view bytes)
{
	static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string out;
	out.reserve((bytes.size() + 2) / 3 * 4);
	for (std::size_t i = 0; i < bytes.size(); i += 3) {
		const std::size_t left = bytes.size() - i;
		// Through uint8_t first: a negative char would spread its sign bits over the group.
		uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
		if (left > 1)
			group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
		if (left > 2)
			group |= uint8_t(bytes[i + 2]);
		out += kDigits[(group >> 18) & 63];
		out += kDigits[(group >> 12) & 63];
		// Bytes past the end count as zero bits, then padding: the single byte 0x41 gives "QQ==".
		out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
		out += left > 2 ? kDigits[group & 63] : '=';
	}
	return out;
}

} // namespace vestrel::cli
