#include "QuarterTurn.h"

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
	// Seen from the top, pixel (x, y) goes to (height − 1 − y, x); the kit stores rows bottom-up,
	// so stored (x, r) lands in stored row width − 1 − x, column r.
	for (uint32_t r = 0; r < height; ++r) {
		for (uint32_t x = 0; x < width; ++x) {
			const uint32_t row = width - 1 - x;
			if (palette) {
				turned.setIndex(r, row, picture.index(x, r));
			} else {
				std::memcpy(turned.storedRow(row) + std::size_t{r} * 3, picture.storedRow(r) + std::size_t{x} * 3, 3);
			}
		}
	}
	return turned;
}

MarkedPoint UnturnedPoint(MarkedPoint turned, uint32_t originalHeight)
{
	return {turned.y, float(originalHeight) - turned.x};
}

} // namespace vestrel
