#include "pdf417/LineTrace.h"
#include "pdf417/StdDataObject.h"

namespace pdf417 {

int TraceLine(int x0, int y0, int x1, int y1, std::vector<Point>& points)
{
	points.clear();
	return WalkLine(x0, y0, x1, y1, [&](int x, int y) {
		points.push_back({x, y});
		return true;
	});
}

int CStdDataObject::TraceRuns(int x0, int y0, int x1, int y1, std::span<unsigned char> runs) const
{
	if (runs.empty())
		return 0;
	// The last slot is kept for the terminating 0; a line with more runs than fit is cut short.
	const std::size_t limit = runs.size() - 1;
	std::size_t count = 0;
	ForEachRun(m_pImage.get(), static_cast<std::size_t>(m_nStride), x0, y0, x1, y1, [&](unsigned int length) {
		if (count == limit)
			return false;
		runs[count++] = static_cast<unsigned char>(length);
		return true;
	});
	runs[count] = 0;
	return static_cast<int>(count);
}

} // namespace pdf417
