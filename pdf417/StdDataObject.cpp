#include "pdf417/StdDataObject.h"

namespace pdf417 {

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
		auto row = matrix.row(y);
		for (const auto bit : row)
			*out++ = ZXing::BitMatrix::isSet(bit) ? 1 : 0;
#else
		for (int x = 0; x < width; ++x)
			out[x] = matrix.get(x, y) ? 1 : 0;
#endif
	}
}

} // namespace pdf417
