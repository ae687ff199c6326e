// libFuzzer entry: any codeword array through the high-level decoder.
// Input: the number of codewords per row (first byte modulo 40, plus 1), then codewords as little-endian
// 16-bit values taken modulo 929 (the values the cluster tables can give).

#include "pdf417/StdDataObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
	if (size < 1)
		return 0;
	vestrel::pdf417::CStdDataObject object;
	object.m_nColumns = 1 + data[0] % 40;
	for (std::size_t i = 1; i + 1 < size; i += 2)
		object.m_pCodewords.push_back((data[i] | data[i + 1] << 8) % 929);
	object.m_nRows = static_cast<int>(object.m_pCodewords.size()) / object.m_nColumns;

	if (!object.DecodeText())
		return 0;
	// The text fits its buffer of three bytes per data codeword and is ended by a zero byte inside it.
	const auto& text = object.m_pszText;
	const std::size_t k = static_cast<std::size_t>(object.m_nRows) * static_cast<std::size_t>(object.m_nColumns - 2);
	if (text.size() != 3 * k || std::find(text.begin(), text.end(), '\0') == text.end())
		__builtin_trap();
	return 0;
}
