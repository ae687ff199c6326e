#pragma once
// The points the decode chain reports, in the frame of the grey image it read.

namespace vestrel {

/// A point a built-in engine reported and the chain marked, in the picture's top-down frame.
struct MarkedPoint
{
	float x = 0;
	float y = 0;
};

} // namespace vestrel
