#include "pdf417/StdDataObject.h"

#include <cstdint>
#include <cstring>

namespace pdf417 {

namespace {

// Eight pixels at a time: the low bit of each byte becomes the OR of all its bits, so any non-zero
// byte gives 1. Shifts only ever bring bits of the same byte down to bit 0.
void CopyRow(const std::uint8_t* in, unsigned char* out, int width)
{
	int x = 0;
	for (; x + 8 <= width; x += 8) {
		std::uint64_t v;
		std::memcpy(&v, in + x, sizeof v);
		v |= v >> 4;
		v |= v >> 2;
		v |= v >> 1;
		v &= 0x0101010101010101ULL;
		std::memcpy(out + x, &v, sizeof v);
	}
	for (; x < width; ++x)
		out[x] = in[x] != 0 ? 1 : 0;
}

} // namespace

void CStdDataObject::ImportBitmap(const ZXing::BitMatrix& matrix)
{
	const int width = matrix.width();
	const int height = matrix.height();
	m_nWidth = width;
	m_nStride = width;
	m_nHeight = height;

	m_pImage.clear();
	m_pImage.shrink_to_fit();
	m_pImage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
	for (int y = 0; y < height; ++y) {
		unsigned char* out = m_pImage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nStride);
#ifdef ZX_FAST_BIT_STORAGE
		// One byte per bit in this build of the library: read the row directly instead of bounds-checked get().
		CopyRow(matrix.row(y).begin(), out, width);
#else
		for (int x = 0; x < width; ++x)
			out[x] = matrix.get(x, y) ? 1 : 0;
#endif
	}
}

} // namespace pdf417
