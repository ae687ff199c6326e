/*
 * Fills the target row by row from one table of source columns worked out in advance. Row and
 * column positions both come from `TapAt`, of which only `near` is used, and alpha is copied apart
 * from the colour or index data.
 */
#include "Sampling.h"

#include <cstring>
#include <vector>

namespace vestrel::kit::resample {

void ResampleNearest(const Picture& source, Picture& target)
{
	const uint32_t tw = target.width(), th = target.height();
	const float sx = ScaleFactor(source.width(), tw), sy = ScaleFactor(source.height(), th);
	std::vector<uint32_t> columns(tw);
	for (uint32_t x = 0; x < tw; ++x)
		columns[x] = TapAt(x, sx, source.width()).near;

	const int bpp = source.bitsPerPixel();
	uint32_t previous = 0;
	for (uint32_t y = 0; y < th; ++y) {
		const uint32_t sy0 = TapAt(y, sy, source.height()).near;
		uint8_t* d = target.storedRow(y);
		// Doubling a height of 2 gives a scale of 0.5, so target rows 0 to 3 read source rows 0,
		// 0, 1, 1, and rows 1 and 3 are copies.
		if (y > 0 && sy0 == previous) {
			// Enlarging repeats source rows; the target row above already holds this one.
			std::memcpy(d, target.storedRow(y - 1), target.stride());
		} else if (bpp == 24) {
			const uint8_t* s = source.storedRow(sy0);
			for (uint32_t x = 0; x < tw; ++x, d += 3)
				std::memcpy(d, s + std::size_t{columns[x]} * 3, 3);
		} else if (bpp == 8) {
			const uint8_t* s = source.storedRow(sy0);
			for (uint32_t x = 0; x < tw; ++x)
				d[x] = s[columns[x]];
		} else {
			for (uint32_t x = 0; x < tw; ++x)
				target.setIndex(x, y, source.index(columns[x], sy0));
		}
		if (source.hasAlpha())
			for (uint32_t x = 0; x < tw; ++x)
				target.setAlpha(x, y, source.alpha(columns[x], sy0));
		previous = sy0;
	}
}

} // namespace vestrel::kit::resample
