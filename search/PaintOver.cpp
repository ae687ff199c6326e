#include "PaintOver.h"

#include "kit/PixelView.h"

#include <algorithm>
#include <cmath>

namespace vestrel {

namespace {

// Beyond the grown box: room for anti-aliased edges, not enough to reach a neighbour's quiet zone.
constexpr uint32_t kMargin = 2;
constexpr uint32_t kRing = 3;

// Pixels as they are seen, row 0 at the top, whatever the picture's depth.
kit::Rgb At(const kit::PixelView& view, uint32_t x, uint32_t y)
{
	return kit::RowColour(view.row(y), view.bitsPerPixel, view.palette, x);
}

int Gray(const kit::PixelView& view, uint32_t x, uint32_t y)
{
	const kit::Rgb c = At(view, x, y);
	return (306 * c.red + 601 * c.green + 117 * c.blue) >> 10;
}

uint32_t Clamped(float value, uint32_t limit)
{
	if (!(value > 0))
		return 0;
	return std::min(limit, uint32_t(value));
}

/// Whether the line of pixels holds enough dark ones to belong to the symbol (a speck of noise does not).
bool CrossesSymbol(const kit::PixelView& view, int threshold, bool row, uint32_t at, uint32_t from, uint32_t to)
{
	uint32_t dark = 0;
	for (uint32_t i = from; i < to; ++i)
		dark += (row ? Gray(view, i, at) : Gray(view, at, i)) < threshold;
	return dark > 0 && dark * 50 >= to - from;
}

} // namespace

Area SymbolArea(const kit::Picture& picture, const std::vector<MarkedPoint>& points)
{
	const uint32_t width = picture.width(), height = picture.height();
	Area area{width, height, 0, 0};
	for (const MarkedPoint& p : points) {
		area.left = std::min(area.left, Clamped(std::floor(p.x), width - 1));
		area.top = std::min(area.top, Clamped(std::floor(p.y), height - 1));
		area.right = std::max(area.right, Clamped(std::floor(p.x), width - 1) + 1);
		area.bottom = std::max(area.bottom, Clamped(std::floor(p.y), height - 1) + 1);
	}
	if (points.empty() || picture.empty())
		return {};

	// Dark is below the middle of the darkest and lightest pixel in the box (it crosses bars and spaces).
	const kit::PixelView view = kit::TopDownView(picture);
	int darkest = 255, lightest = 0;
	for (uint32_t y = area.top; y < area.bottom; ++y)
		for (uint32_t x = area.left; x < area.right; ++x) {
			darkest = std::min(darkest, Gray(view, x, y));
			lightest = std::max(lightest, Gray(view, x, y));
		}
	const int threshold = (darkest + lightest + 1) / 2;
	for (bool grew = lightest - darkest >= 32; grew;) {
		grew = false;
		if (area.top > 0 && CrossesSymbol(view, threshold, true, area.top - 1, area.left, area.right))
			--area.top, grew = true;
		if (area.bottom < height && CrossesSymbol(view, threshold, true, area.bottom, area.left, area.right))
			++area.bottom, grew = true;
		if (area.left > 0 && CrossesSymbol(view, threshold, false, area.left - 1, area.top, area.bottom))
			--area.left, grew = true;
		if (area.right < width && CrossesSymbol(view, threshold, false, area.right, area.top, area.bottom))
			++area.right, grew = true;
	}
	area.left -= std::min(area.left, kMargin);
	area.top -= std::min(area.top, kMargin);
	area.right = std::min(width, area.right + kMargin);
	area.bottom = std::min(height, area.bottom + kMargin);
	return area;
}

void PaintOver(kit::Picture& picture, const Area& area)
{
	if (area.right <= area.left || area.bottom <= area.top || picture.empty())
		return;
	const kit::PixelView view = kit::TopDownView(picture);
	const uint32_t left = area.left - std::min(area.left, kRing), top = area.top - std::min(area.top, kRing);
	const uint32_t right = std::min(picture.width(), area.right + kRing);
	const uint32_t bottom = std::min(picture.height(), area.bottom + kRing);
	std::vector<uint8_t> channels[3];
	for (uint32_t y = top; y < bottom; ++y)
		for (uint32_t x = left; x < right; ++x)
			if (y < area.top || y >= area.bottom || x < area.left || x >= area.right) {
				const kit::Rgb c = At(view, x, y);
				channels[0].push_back(c.red);
				channels[1].push_back(c.green);
				channels[2].push_back(c.blue);
			}
	// A symbol filling the whole picture has no ring: white, the usual paper.
	uint8_t median[3] = {255, 255, 255};
	for (int c = 0; c < 3; ++c)
		if (!channels[c].empty()) {
			auto middle = channels[c].begin() + std::ptrdiff_t(channels[c].size() / 2);
			std::nth_element(channels[c].begin(), middle, channels[c].end());
			median[c] = *middle;
		}
	const kit::Rgb background{median[0], median[1], median[2]};
	kit::FillArea(kit::WritableTopDownView(picture), area.left, area.right, area.top, area.bottom, background);
}

} // namespace vestrel
