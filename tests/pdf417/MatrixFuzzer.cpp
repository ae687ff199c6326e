// libFuzzer entry: any black-and-white picture up to 512 × 512 through the whole PDF417 reader.
// Input: width and height as two little-endian 16-bit values (each taken modulo 512, plus 1), then the
// pixels row by row, eight to a byte, most significant bit first; missing pixels are white.

#include "pdf417/Pdf417Reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
	if (size < 4)
		return 0;
	const int width = 1 + (data[0] | data[1] << 8) % 512;
	const int height = 1 + (data[2] | data[3] << 8) % 512;
	data += 4;
	size -= 4;

	ZXing::BitMatrix matrix(width, height);
	std::size_t bit = 0;
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x, ++bit) {
			if (bit / 8 >= size)
				break;
			if (data[bit / 8] & (0x80 >> (bit % 8)))
				matrix.set(x, y);
		}

	vestrel::pdf417::CPdf417Reader reader;
	const std::string text = reader.decode(matrix);
	// A decoded text never holds a zero byte; points come in fours, only from a located symbol.
	if (text.find('\0') != std::string::npos || (reader.m_points.size() != 0 && reader.m_points.size() != 4) ||
		(!text.empty() && reader.m_points.empty()))
		__builtin_trap();
	for (const auto& p : reader.m_points)
		if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
			__builtin_trap();
	return 0;
}
