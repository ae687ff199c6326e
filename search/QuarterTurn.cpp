#include "QuarterTurn.h"

#include "kit/PixelView.h"

#include <cstring>

namespace vestrel {

kit::Picture TurnedClockwise(const kit::Picture& picture)
{
	const uint32_t width = picture.width(), height = picture.height();
	const bool palette = picture.hasPalette();
	kit::Picture turned = palette
							  ? kit::Picture::CreatePalette(height, width, picture.bitsPerPixel(), picture.palette())
							  : kit::Picture::Create(height, width);
	if (turned.empty())
		return turned;
	// Seen from the top, pixel (x, y) goes to (height − 1 − y, x): each row becomes a column, read downwards.
	const kit::PixelView from = kit::TopDownView(picture);
	const kit::WritablePixelView to = kit::WritableTopDownView(turned);
	for (uint32_t y = 0; y < height; ++y) {
		const uint8_t* row = from.row(y);
		const uint32_t column = height - 1 - y;
		if (palette) {
			for (uint32_t x = 0; x < width; ++x)
				kit::SetRowIndex(to.row(x), to.bitsPerPixel, column, kit::RowIndex(row, from.bitsPerPixel, x));
		} else {
			uint8_t* pixel = to.row(0) + std::size_t{column} * 3;
			for (uint32_t x = 0; x < width; ++x, pixel += to.stride)
				std::memcpy(pixel, row + std::size_t{x} * 3, 3);
		}
	}
	return turned;
}

MarkedPoint UnturnedPoint(MarkedPoint turned, uint32_t originalHeight, bool onEdges)
{
	// The turned picture's column x shows the original's row H − 1 − x, which spans H − 1 − x .. H − x.
	return {turned.y, float(originalHeight) - (onEdges ? 0 : 1) - turned.x};
}

} // namespace vestrel
