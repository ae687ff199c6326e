#include "pdf417/LineTrace.h"
#include "pdf417/StdDataObject.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace pdf417 {

namespace detail {

namespace {

std::uint64_t Load8(const unsigned char* p)
{
	std::uint64_t v;
	std::memcpy(&v, p, sizeof v);
	return v;
}

/// High bit set in exactly the bytes that are zero.
std::uint64_t ZeroBytes(std::uint64_t v)
{
	constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
	return ~(((v & low7) + low7) | v | low7);
}

} // namespace

int SameColourRun(const unsigned char* row, int x, int last, int dir, bool black)
{
	int length = 0;
	if (dir > 0) {
		while (x + 7 <= last) {
			const std::uint64_t zero = ZeroBytes(Load8(row + x));
			const std::uint64_t other = black ? zero : ~zero & 0x8080808080808080ULL;
			if (other != 0)
				return length + std::countr_zero(other) / 8;
			x += 8;
			length += 8;
		}
		while (x <= last && (row[x] != 0) == black) {
			++x;
			++length;
		}
		return length;
	}
	while (x - 7 >= last) {
		const std::uint64_t zero = ZeroBytes(Load8(row + x - 7));
		const std::uint64_t other = black ? zero : ~zero & 0x8080808080808080ULL;
		if (other != 0)
			return length + std::countl_zero(other) / 8;
		x -= 8;
		length += 8;
	}
	while (x >= last && (row[x] != 0) == black) {
		--x;
		++length;
	}
	return length;
}

} // namespace detail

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
