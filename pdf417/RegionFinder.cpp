#include "pdf417/StdDataObject.h"

#include <algorithm>
#include <cstdlib>

namespace pdf417 {

namespace {

/// One pending span of the fill: the row it lies in, its columns, which neighbour row is being
/// scanned (0 above, 1 below) and the column where that scan resumes.
struct SpanFrame
{
	int y;
	int left;
	int right;
	int phase;
	int next;
};

void GrowBlob(Rect& blob, int left, int right, int y)
{
	if (left < blob.left)
		blob.left = left;
	if (right > blob.right)
		blob.right = right;
	if (y < blob.top)
		blob.top = y;
	else if (y > blob.bottom)
		blob.bottom = y;
}

// Within one pixel of the extreme column or row, ties lean towards the top for pt1, the right for pt2,
// the bottom for pt3 and the left for pt4: an upright bar ends up with its four corners.
void UpdateCorners(_Region& region, const Rect& blob, int left, int right, int y)
{
	Point& pt1 = region.pt1;
	if (left < pt1.x && (pt1.x - left >= 2 || y == pt1.y))
		pt1 = {left, y};
	if (std::abs(left - blob.left) <= 1 && y < pt1.y)
		pt1 = {left, y};

	Point& pt2 = region.pt2;
	if (y < pt2.y)
		pt2 = {right, y};
	if (std::abs(blob.top - y) <= 1 && right > pt2.x)
		pt2 = {right, y};

	Point& pt3 = region.pt3;
	if (right > pt3.x)
		pt3 = {right, y};
	if (y > pt3.y && std::abs(right - blob.right) <= 1)
		pt3 = {right, y};

	Point& pt4 = region.pt4;
	if (y > pt4.y)
		pt4 = {left, y};
	if (std::abs(blob.bottom - y) <= 1 && left < pt4.x)
		pt4 = {left, y};
}

bool IsParallelogram(const _Region& r)
{
	return std::abs((r.pt2.x - r.pt1.x) - (r.pt3.x - r.pt4.x)) <= 80 &&
		   std::abs((r.pt3.y - r.pt2.y) - (r.pt4.y - r.pt1.y)) <= 80;
}

} // namespace

void CStdDataObject::FindRegions(std::span<const SeedOffset> mask, std::vector<_Region>& regions)
{
	// The fill clears pixels so that no blob is seeded twice; the picture is put back at the end.
	std::vector<unsigned char> saved = m_pImage;

	int marginX = 1;
	int marginY = 1;
	for (const SeedOffset& offset : mask) {
		marginX = std::max(marginX, 1 + offset.dx);
		marginY = std::max(marginY, 1 + offset.dy);
	}

	const std::size_t stride = static_cast<std::size_t>(m_nStride);
	for (int y = 0; y < m_nHeight - marginY; y += 8) {
		const unsigned char* row = m_pImage.data() + static_cast<std::size_t>(y) * stride;
		for (int x = 0; x < m_nWidth - marginX; x += 8) {
			if (!row[x])
				continue;
			const bool solid = std::all_of(mask.begin(), mask.end(), [&](const SeedOffset& o) {
				return row[static_cast<std::ptrdiff_t>(o.dy) * m_nStride + x + o.dx] != 0;
			});
			if (!solid)
				continue;
			m_rcBlob = {x, y, x, y};
			_Region region;
			region.pt1 = region.pt2 = region.pt3 = region.pt4 = {x, y};
			FillSpan(x, y, region);
			if (IsParallelogram(region))
				regions.push_back(region);
		}
	}

	m_pImage.swap(saved);
}

// The fill is depth-first per span: the span, then the row above left to right, then the row below,
// each span found being finished before the scan goes on. The corner rules depend on that order, so the
// recursion is kept, but on an explicit stack: a large dark area would overflow the thread's stack.
void CStdDataObject::FillSpan(int x, int y, _Region& region)
{
	std::vector<SpanFrame> stack;
	const std::size_t stride = static_cast<std::size_t>(m_nStride);

	auto open = [&](int seedX, int seedY) {
		unsigned char* row = m_pImage.data() + static_cast<std::size_t>(seedY) * stride;
		row[seedX] = 0;
		int left = seedX;
		while (left > 0 && row[left - 1]) {
			--left;
			row[left] = 0;
		}
		int right = seedX;
		while (right + 1 < m_nWidth && row[right + 1]) {
			++right;
			row[right] = 0;
		}
		GrowBlob(m_rcBlob, left, right, seedY);
		UpdateCorners(region, m_rcBlob, left, right, seedY);
		stack.push_back({seedY, left, right, 0, left});
	};

	open(x, y);
	while (!stack.empty()) {
		SpanFrame& frame = stack.back();
		const int ny = frame.phase == 0 ? frame.y - 1 : frame.y + 1;
		if (ny >= 0 && ny < m_nHeight) {
			const unsigned char* row = m_pImage.data() + static_cast<std::size_t>(ny) * stride;
			int c = frame.next;
			while (c <= frame.right && !row[c])
				++c;
			if (c <= frame.right) {
				frame.next = c + 1;
				open(c, ny); // may reallocate the stack: `frame` is not used after this
				continue;
			}
		}
		if (frame.phase == 0) {
			frame.phase = 1;
			frame.next = frame.left;
		} else {
			stack.pop_back();
		}
	}
}

} // namespace pdf417
