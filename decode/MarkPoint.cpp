#include "DecodePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vestrel {

namespace {

constexpr int64_t kMarkHalf = 10; // the square spans x0 − 10 .. x0 + 9

// Columns or rows [from, to) of the square that lie inside 0 .. size − 1.
struct Span
{
	uint32_t from = 0;
	uint32_t to = 0;
};

Span Clip(float centre, uint32_t size)
{
	if (!std::isfinite(centre))
		return {};
	// Truncation toward zero; far-off values are clamped first so the conversion stays defined.
	const double clamped = std::clamp(double(centre), -1e12, 1e12);
	const int64_t c = int64_t(std::trunc(clamped));
	const int64_t from = std::max<int64_t>(c - kMarkHalf, 0);
	const int64_t to = std::min<int64_t>(c + kMarkHalf, size);
	if (from >= to)
		return {};
	return {uint32_t(from), uint32_t(to)};
}

// Fills the square's stored rows [rows.from, rows.to) and its columns.
void Fill(kit::Picture& picture, Span columns, Span rows)
{
	if (picture.bitsPerPixel() == 24) {
		for (uint32_t row = rows.from; row < rows.to; ++row) {
			uint8_t* p = picture.storedRow(row) + std::size_t{columns.from} * 3;
			for (uint32_t column = columns.from; column < columns.to; ++column, p += 3) {
				p[0] = kMarkColour.blue;
				p[1] = kMarkColour.green;
				p[2] = kMarkColour.red;
			}
		}
		return;
	}
	const uint8_t index = picture.nearestIndex(kMarkColour);
	for (uint32_t row = rows.from; row < rows.to; ++row)
		for (uint32_t column = columns.from; column < columns.to; ++column)
			picture.setIndex(column, row, index);
}

} // namespace

void MarkPoint(kit::Picture& picture, float x, float y)
{
	if (picture.empty())
		return;
	Fill(picture, Clip(x, picture.width()), Clip(y, picture.height()));
}

void MarkPointsBottomUp(kit::Picture& picture, const std::vector<MarkedPoint>& points)
{
	if (picture.empty())
		return;
	const uint32_t height = picture.height();
	for (const MarkedPoint& point : points) {
		const Span rows = Clip(point.y, height);
		if (rows.from < rows.to)
			Fill(picture, Clip(point.x, picture.width()), {height - rows.to, height - rows.from});
	}
}

} // namespace vestrel
