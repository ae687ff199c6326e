#include "pdf417/StdDataObject.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pdf417 {

namespace {

constexpr unsigned char kBlack = 1;
constexpr unsigned char kFilled = 2; // black, already part of a blob

/// One pending span of the fill: the row it lies in, its columns, which neighbour row is being
/// scanned (0 above, 1 below) and the column where that scan resumes. The span that found this one
/// lies in the neighbour row of phase `parentPhase`; its columns are filled already, so that scan
/// passes over them.
struct SpanFrame
{
	int y;
	int left;
	int right;
	int phase;
	int next;
	int parentPhase; // -1 for the seed span
	int parentLeft;
	int parentRight;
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

// Word-at-a-time scans: blobs are mostly long runs of black, their neighbour rows mostly filled already.
constexpr std::uint64_t kAllBlack = 0x0101010101010101ULL;

std::uint64_t Load8(const unsigned char* p)
{
	std::uint64_t v;
	std::memcpy(&v, p, sizeof v);
	return v;
}

/// First column of the black run through x (x is black).
int RunStartLeft(const unsigned char* row, int x)
{
	int left = x;
	while (left >= 8) {
		const std::uint64_t other = Load8(row + left - 8) ^ kAllBlack;
		if (other != 0)
			return left - std::countl_zero(other) / 8;
		left -= 8;
	}
	while (left > 0 && row[left - 1] == kBlack)
		--left;
	return left;
}

/// Last column of the black run through x (x is black).
int RunEndRight(const unsigned char* row, int x, int width)
{
	int right = x;
	while (right + 8 < width) {
		const std::uint64_t other = Load8(row + right + 1) ^ kAllBlack;
		if (other != 0)
			return right + std::countr_zero(other) / 8;
		right += 8;
	}
	while (right + 1 < width && row[right + 1] == kBlack)
		++right;
	return right;
}

/// First black column in [from, to], or to + 1. Reads whole words even for short ranges (ignoring the
/// bytes past `to`) as long as they lie inside the image, which ends at `imageEnd`.
int NextBlack(const unsigned char* row, int from, int to, const unsigned char* imageEnd)
{
	if (to - from >= 64) { // inside a solid blob the neighbour rows are long stretches of filled pixels
		const void* found = std::memchr(row + from, kBlack, static_cast<std::size_t>(to - from + 1));
		return found ? static_cast<int>(static_cast<const unsigned char*>(found) - row) : to + 1;
	}
	int c = from;
	while (c <= to && row + c + 8 <= imageEnd) {
		// A byte equal to kBlack (1) becomes 0 after the XOR; find the lowest zero byte. Bytes above a
		// zero byte may be flagged wrongly, never bytes below it.
		const std::uint64_t v = Load8(row + c) ^ kAllBlack;
		std::uint64_t zero = (v - kAllBlack) & ~v & 0x8080808080808080ULL;
		const int remaining = to - c + 1;
		if (remaining < 8)
			zero &= (std::uint64_t{1} << (8 * remaining)) - 1;
		if (zero != 0)
			return c + std::countr_zero(zero) / 8;
		c += 8;
	}
	while (c <= to && row[c] != kBlack)
		++c;
	return c;
}

/// Turns every kFilled byte back into kBlack. The bytes are 0, 1 or 2, so every non-zero byte becomes 1;
/// in blocks of 16 the compiler does that with a few vector instructions.
void RestoreFilled(unsigned char* first, unsigned char* last)
{
	for (; last - first >= 16; first += 16)
		for (int k = 0; k < 16; ++k)
			first[k] = first[k] != 0 ? kBlack : 0;
	for (; first != last; ++first)
		*first = *first != 0 ? kBlack : 0;
}

/// Marks the black run [first, last) filled. Runs are mostly a few dozen pixels long: whole words,
/// the last one overlapping the one before, instead of a byte loop or a library call.
void MarkFilled(unsigned char* first, unsigned char* last)
{
	constexpr std::uint64_t kAllFilled = kAllBlack * kFilled;
	const std::ptrdiff_t n = last - first;
	if (n >= 8) {
		for (unsigned char* p = first; p + 8 < last; p += 8)
			std::memcpy(p, &kAllFilled, 8);
		std::memcpy(last - 8, &kAllFilled, 8);
		return;
	}
	for (; first != last; ++first)
		*first = kFilled;
}

bool IsParallelogram(const _Region& r)
{
	return std::abs((r.pt2.x - r.pt1.x) - (r.pt3.x - r.pt4.x)) <= 80 &&
		   std::abs((r.pt3.y - r.pt2.y) - (r.pt4.y - r.pt1.y)) <= 80;
}

} // namespace

void CStdDataObject::FindRegions(std::span<const SeedOffset> mask, std::vector<_Region>& regions)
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
			_Region region;
			region.pt1 = region.pt2 = region.pt3 = region.pt4 = {x, y};
			FillSpan(x, y, region);
			firstRow = std::min(firstRow, m_rcBlob.top);
			lastRow = std::max(lastRow, m_rcBlob.bottom);
			if (IsParallelogram(region))
				regions.push_back(region);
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
void CStdDataObject::FillSpan(int x, int y, _Region& region)
{
	// Byte stores may alias anything, so the box, the corners and the stack live in locals while the
	// fill runs and are written back at the end.
	unsigned char* const image = m_pImage.get();
	const std::size_t stride = static_cast<std::size_t>(m_nStride);
	const int width = m_nWidth;
	const int height = m_nHeight;
	const unsigned char* const imageEnd = image + Image().size();
	Rect blob = m_rcBlob;
	_Region corners = region;
	std::vector<SpanFrame> stack(64);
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
				const int c = from <= to ? NextBlack(image + static_cast<std::size_t>(ny) * stride, from, to, imageEnd)
										 : to + 1;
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
}

} // namespace pdf417
