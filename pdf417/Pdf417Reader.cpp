#include "pdf417/Pdf417Reader.h"

#include "pdf417/RowScan.h"

#include <algorithm>

namespace pdf417 {

static_assert(kImageBlack == kBlack);

std::string CPdf417Reader::decode(const ZXing::BitMatrix& matrix)
{
	m_data.ImportBitmap(matrix);
	return decodeImage();
}

std::string CPdf417Reader::decode(std::unique_ptr<unsigned char[]> image, int width, int height)
{
	m_data.AdoptImage(std::move(image), width, height);
	return decodeImage();
}

std::string CPdf417Reader::decodeImage()
{
	std::string result;
	if (!m_data.FindSymbol())
		return result;

	// The corners are reported as soon as the symbol is located, readable or not.
	const _Region& symbol = m_data.m_symbol;
	for (const Point& corner : {symbol.pt1, symbol.pt2, symbol.pt3, symbol.pt4})
		m_points.emplace_back(static_cast<double>(corner.x), static_cast<double>(corner.y));

	if (!m_data.ReadCodewords() || !m_data.DecodeText())
		return result;
	const std::vector<char>& text = m_data.m_pszText;
	result.assign(text.begin(), std::find(text.begin(), text.end(), '\0'));
	if (!result.empty())
		m_segments.push_back({-1, result});
	return result;
}

} // namespace pdf417
