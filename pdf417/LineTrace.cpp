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
	unsigned char colour = 0;
	unsigned int length = 0;
	bool open = false;
	const unsigned char* image = m_pImage.data();
	const std::size_t stride = static_cast<std::size_t>(m_nStride);

	WalkLine(x0, y0, x1, y1, [&](int x, int y) {
		const unsigned char pixel = image[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
		if (!open) {
			open = true;
			if (!pixel) {
				if (count == limit)
					return false;
				runs[count++] = 0;
			}
			colour = pixel;
			length = 1;
			return true;
		}
		if (pixel == colour) {
			++length;
			return true;
		}
		if (count == limit)
			return false;
		runs[count++] = static_cast<unsigned char>(length);
		colour = pixel;
		length = 1;
		return true;
	});
	if (open && count < limit)
		runs[count++] = static_cast<unsigned char>(length);
	runs[count] = 0;
	return static_cast<int>(count);
}

} // namespace pdf417
