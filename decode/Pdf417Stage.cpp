#include "Pdf417Stage.h"

#include "pdf417/Pdf417Reader.h"

namespace vestrel {

std::vector<pdf417::TextSegment> RunPdf417Stage(kit::Picture& picture, const ZXing::BitMatrix& blackMatrix,
												std::vector<MarkedPoint>& points)
{
	pdf417::CPdf417Reader reader;
	reader.decode(blackMatrix);
	// Corners are marked even when the symbol could not be read, so the user sees what was found.
	for (const auto& corner : reader.m_points) {
		const auto x = static_cast<float>(corner.x);
		const auto y = static_cast<float>(corner.y);
		MarkPoint(picture, x, y);
		points.push_back({x, y});
	}
	return std::move(reader.m_segments);
}

} // namespace vestrel
