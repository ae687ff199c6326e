#include "DrawnSize.h"

#include <algorithm>

namespace vestrel::kit {

DrawnSize DrawnSizeAtHeight(int areaHeight, int64_t pictureWidth, int64_t pictureHeight, const DrawingBounds& bounds)
{
	const bool wraps = bounds.arithmetic == WidthArithmetic::Unsigned32;
	if ((wraps ? uint32_t(pictureHeight) : pictureHeight) == 0)
		return {};
	const int height = std::clamp(areaHeight, 0, bounds.maxHeight);
	// The design's arithmetic: a very wide picture's product wraps, and its drawn width with it.
	const int64_t width = wraps ? uint32_t(uint32_t(areaHeight) * uint32_t(pictureWidth)) / uint32_t(pictureHeight)
								: int64_t{areaHeight} * pictureWidth / pictureHeight;
	return {int(std::clamp<int64_t>(width, 0, bounds.maxWidth)), height};
}

} // namespace vestrel::kit
