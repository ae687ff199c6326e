#pragma once
// The points the decode chain reports, in the frame of the grey image it read.

#include <cstdint>

namespace vestrel {

/// A point a built-in engine reported and the chain marked, in the picture's top-down frame.
struct MarkedPoint
{
	float x = 0;
	float y = 0;
};

/// The point found in an image of one size, where it lies in the same picture at another size: by the exact
/// ratio of the sizes, not the nominal scale factor, for 37 pixels at 0.8 are 29, not 29.6.
inline MarkedPoint Rescaled(MarkedPoint point, uint32_t fromWidth, uint32_t fromHeight, uint32_t toWidth,
							uint32_t toHeight)
{
	const float sx = fromWidth ? float(toWidth) / float(fromWidth) : 1.0f;
	const float sy = fromHeight ? float(toHeight) / float(fromHeight) : 1.0f;
	return {point.x * sx, point.y * sy};
}

} // namespace vestrel
