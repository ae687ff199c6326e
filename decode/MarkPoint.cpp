#include "MarkPoint.h"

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

void Mark(const kit::WritablePixelView& view, float x, float y)
{
	const Span columns = Clip(x, view.width);
	const Span rows = Clip(y, view.height);
	kit::FillArea(view, columns.from, columns.to, rows.from, rows.to, kMarkColour);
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
