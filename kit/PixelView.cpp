#include "PixelView.h"

namespace vestrel::kit {

void FillArea(const WritablePixelView& view, uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, Rgb colour)
{
	if (view.bitsPerPixel == 24) {
		for (uint32_t y = top; y < bottom; ++y) {
			uint8_t* p = view.row(y) + std::size_t{left} * 3;
			for (uint32_t x = left; x < right; ++x, p += 3) {
				p[0] = colour.blue;
				p[1] = colour.green;
				p[2] = colour.red;
			}
		}
		return;
	}
	// Palette pictures take the nearest entry, looked up once rather than per pixel.
	const uint8_t index = NearestIndex(view.palette, colour);
	for (uint32_t y = top; y < bottom; ++y)
		for (uint32_t x = left; x < right; ++x)
			SetRowIndex(view.row(y), view.bitsPerPixel, x, index);
}

} // namespace vestrel::kit
