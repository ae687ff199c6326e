/*
 * Unpacks byte-compacted codewords; the size of the group alone decides between a base conversion
 * and one byte per codeword.
 */
#include "pdf417/ByteGroup.h"

#include <cstdint>

namespace vestrel::pdf417 {

std::string ByteGroup(std::span<const int> codewords)
{
	std::string bytes;
	if (codewords.size() == 5) {
		std::uint64_t value = 0;
		// Codewords 0 0 0 1 2 make 902, written as bytes 0 0 0 0 3 134.
		for (const int codeword : codewords)
			value = value * 900 + static_cast<std::uint32_t>(codeword);
		for (int shift = 40; shift >= 0; shift -= 8)
			bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
		return bytes;
	}
	for (const int codeword : codewords)
		bytes.push_back(static_cast<char>(codeword & 0xFF));
	return bytes;
}

} // namespace vestrel::pdf417
