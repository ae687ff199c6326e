#include "pdf417/RowScan.h"
#include "pdf417/StdDataObject.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vestrel::pdf417 {

namespace {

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
void UpdateCorners(Region& region, const Rect& blob, int left, int right, int y)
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

bool IsParallelogram(const Region& r)
{
	return std::abs((r.pt2.x - r.pt1.x) - (r.pt3.x - r.pt4.x)) <= 80 &&
		   std::abs((r.pt3.y - r.pt2.y) - (r.pt4.y - r.pt1.y)) <= 80;
}

} // namespace

void CStdDataObject::FindRegions(std::span<const SeedOffset> mask, std::vector<Region>& regions)
{
	int marginX = 1;
	int marginY = 1;
	for (const SeedOffset& offset : mask) {
		marginX = std::max(marginX, 1 + offset.dx);
		marginY = std::max(marginY, 1 + offset.dy);
	}

	// Filled pixels are marked so that no blob is seeded twice. Only black pixels are ever marked, so
	// turning the marks back to black afterwards restores the picture exactly, without a copy of it.
	int firstRow = m_nHeight;
	int lastRow = -1;
	const std::size_t stride = static_cast<std::size_t>(m_nStride);
	for (int y = 0; y < m_nHeight - marginY; y += 8) {
		const unsigned char* row = m_pImage.get() + static_cast<std::size_t>(y) * stride;
		for (int x = 0; x < m_nWidth - marginX; x += 8) {
			if (row[x] != kBlack)
				continue;
			const bool solid = std::all_of(mask.begin(), mask.end(), [&](const SeedOffset& o) {
				return row[static_cast<std::ptrdiff_t>(o.dy) * m_nStride + x + o.dx] == kBlack;
			});
			if (!solid)
				continue;
			m_rcBlob = {x, y, x, y};
			Region region;
			region.pt1 = region.pt2 = region.pt3 = region.pt4 = {x, y};
			FillSpan(x, y, region);
			firstRow = std::min(firstRow, m_rcBlob.top);
			lastRow = std::max(lastRow, m_rcBlob.bottom);
			if (IsParallelogram(region))
				regions.push_back(region);
			// Every blob, kept or not, for the second reading, which judges bars by their moments.
			m_blobMoments.push_back(m_lastBlobMoments);
		}
	}

	if (lastRow >= firstRow) {
		unsigned char* first = m_pImage.get() + static_cast<std::size_t>(firstRow) * stride;
		unsigned char* last = m_pImage.get() + static_cast<std::size_t>(lastRow + 1) * stride;
		RestoreFilled(first, last);
	}
}

// The fill is depth-first per span: the span, then the row above left to right, then the row below,
// each span found being finished before the scan goes on. The corner rules depend on that order, so the
// recursion is kept, but on an explicit stack: a large dark area would overflow the thread's stack.
// Filled pixels stop being black: they are marked kFilled until FindRegions turns them back.
void CStdDataObject::FillSpan(int x, int y, Region& region)
{
	// Byte stores may alias anything, so the box, the corners and the stack live in locals while the
	// fill runs and are written back at the end.
	unsigned char* const image = m_pImage.get();
	const std::size_t stride = static_cast<std::size_t>(m_nStride);
	const int width = m_nWidth;
	const int height = m_nHeight;
	const unsigned char* const imageEnd = image + Image().size();
	Rect blob = m_rcBlob;
	Region corners = region;
	BlobMoments moments;
	// The stack grown by earlier blobs is taken over: a large dark area needs tens of thousands of frames.
	std::vector<SpanFrame> stack = std::move(m_fillStack);
	if (stack.size() < 64)
		stack.resize(64);
	SpanFrame* frames = stack.data();
	std::size_t depth = 0;

	int seedX = x;
	int seedY = y;
	int parentPhase = -1;
	int parentLeft = 0;
	int parentRight = -1;
	for (;;) {
		// Take the black run through the seed out of the picture and push it.
		unsigned char* row = image + static_cast<std::size_t>(seedY) * stride;
		const int left = RunStartLeft(row, seedX);
		const int right = RunEndRight(row, seedX, width);
		MarkFilled(row + left, row + right + 1);
		GrowBlob(blob, left, right, seedY);
		moments.AddSpan(left, right, seedY);
		UpdateCorners(corners, blob, left, right, seedY);
		if (depth == stack.size()) {
			stack.resize(2 * depth);
			frames = stack.data();
		}
		frames[depth++] = {seedY, left, right, 0, left, parentPhase, parentLeft, parentRight};

		// Finish frames until one finds a black pixel next to it: that pixel seeds the next span.
		bool found = false;
		while (depth > 0 && !found) {
			SpanFrame& frame = frames[depth - 1];
			const int ny = frame.phase == 0 ? frame.y - 1 : frame.y + 1;
			if (ny >= 0 && ny < height) {
				int from = frame.next;
				int to = frame.right;
				if (frame.phase == frame.parentPhase) {
					if (from >= frame.parentLeft && from <= frame.parentRight)
						from = frame.parentRight + 1;
					else if (from < frame.parentLeft)
						to = std::min(to, frame.parentLeft - 1);
				}
				const int c =
					from <= to ? NextBlack(image + static_cast<std::size_t>(ny) * stride, from, to, imageEnd) : to + 1;
				if (c <= to) {
					frame.next = c + 1;
					seedX = c;
					seedY = ny;
					// The new span's own scan back towards this row can pass over this span.
					parentPhase = frame.phase == 0 ? 1 : 0;
					parentLeft = frame.left;
					parentRight = frame.right;
					found = true;
					continue;
				}
				if (to < frame.right) { // stopped short of the parent span: go on after it
					frame.next = std::max(from, frame.parentRight + 1);
					continue;
				}
			}
			if (frame.phase == 0) {
				frame.phase = 1;
				frame.next = frame.left;
			} else {
				--depth;
			}
		}
		if (!found)
			break;
	}
	m_rcBlob = blob;
	region = corners;
	m_lastBlobMoments = moments;
	m_fillStack = std::move(stack);
}

} // namespace vestrel::pdf417
