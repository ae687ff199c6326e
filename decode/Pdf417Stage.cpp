#include "Pdf417Stage.h"

#include "pdf417/Pdf417Reader.h"

namespace vestrel {

std::string RunPdf417Stage(const ZXing::BitMatrix& blackMatrix, std::vector<MarkedPoint>& points)
{
	pdf417::CPdf417Reader reader;
	std::string text = reader.decode(blackMatrix);
	// Corners are reported even when the symbol could not be read, so the user sees what was found.
	for (const auto& corner : reader.m_points)
		points.push_back({static_cast<float>(corner.x), static_cast<float>(corner.y)});
	return text;
}

} // namespace vestrel
