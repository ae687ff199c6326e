#include "pdf417/StdDataObject.h"
#include "pdf417/RowScan.h"

#include <cstdint>

namespace vestrel::pdf417 {

namespace {

// Blocks of 16 with separate buffers: the compiler turns each block into a few vector instructions.
void CopyRow(const std::uint8_t* __restrict in, unsigned char* __restrict out, int width)
{
	int x = 0;
	for (; x + 16 <= width; x += 16)
		for (int k = 0; k < 16; ++k)
			out[x + k] = in[x + k] != 0 ? kBlack : 0;
	for (; x < width; ++x)
		out[x] = in[x] != 0 ? kBlack : 0;
}

} // namespace

void CStdDataObject::ImportBitmap(const ZXing::BitMatrix& matrix)
{
	const int width = matrix.width();
	const int height = matrix.height();
	m_nWidth = width;
	m_nStride = width;
	m_nHeight = height;

	// Every byte is written below, so the new image is not cleared first.
	m_pImage.reset();
	m_pImage = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(width) *
															   static_cast<std::size_t>(height));
	for (int y = 0; y < height; ++y) {
		unsigned char* out = m_pImage.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nStride);
#ifdef ZX_FAST_BIT_STORAGE
		// One byte per bit in this build of the library: read the row directly instead of bounds-checked get().
		CopyRow(matrix.row(y).begin(), out, width);
#else
		for (int x = 0; x < width; ++x)
			out[x] = matrix.get(x, y) ? 1 : 0;
#endif
	}
}

} // namespace vestrel::pdf417

namespace vestrel::pdf417 {

void CStdDataObject::AdoptImage(std::unique_ptr<unsigned char[]> image, int width, int height)
{
	m_pImage = std::move(image);
	m_nWidth = width;
	m_nStride = width;
	m_nHeight = height;
}

} // namespace vestrel::pdf417
