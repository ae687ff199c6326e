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

// Fills the square's rows [rows.from, rows.to) and its columns in the view.
void Fill(const kit::WritablePixelView& view, Span columns, Span rows)
{
	if (view.bitsPerPixel == 24) {
		for (uint32_t row = rows.from; row < rows.to; ++row) {
			uint8_t* p = view.row(row) + std::size_t{columns.from} * 3;
			for (uint32_t column = columns.from; column < columns.to; ++column, p += 3) {
				p[0] = kMarkColour.blue;
				p[1] = kMarkColour.green;
				p[2] = kMarkColour.red;
			}
		}
		return;
	}
	const uint8_t index = kit::NearestIndex(view.palette, kMarkColour);
	for (uint32_t row = rows.from; row < rows.to; ++row)
		for (uint32_t column = columns.from; column < columns.to; ++column)
			kit::SetRowIndex(view.row(row), view.bitsPerPixel, column, index);
}

void Mark(const kit::WritablePixelView& view, float x, float y)
{
	Fill(view, Clip(x, view.width), Clip(y, view.height));
}

} // namespace

void MarkPoint(kit::Picture& picture, float x, float y)
{
	const kit::WritablePixelView stored = kit::WritableStoredView(picture);
	if (!stored.empty())
		Mark(stored, x, y);
}

void MarkPoints(const kit::WritablePixelView& seen, const std::vector<MarkedPoint>& points)
{
	if (seen.empty())
		return;
	for (const MarkedPoint& point : points)
		Mark(seen, point.x, point.y);
}

} // namespace vestrel
