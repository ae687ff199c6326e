#pragma once
// Geometry records shared by the detection stages.

#include <cstdint>

namespace vestrel::pdf417 {

/// A pixel position in the byte image.
struct Point
{
	std::int32_t x = 0;
	std::int32_t y = 0;
	friend bool operator==(const Point&, const Point&) = default;
};

/// An inclusive pixel rectangle: the bounding box of the blob being filled.
struct Rect
{
	std::int32_t left = 0;
	std::int32_t top = 0;
	std::int32_t right = 0;
	std::int32_t bottom = 0;
};

/// One blob, and later one start or stop bar: its kind tag and four corners.
/// Region finding leaves pt1..pt4 as the left-most, top-most, right-most and bottom-most points;
/// the pattern tests relabel them so that pt1-pt4 is the bar's outer edge and pt1-pt2 the reading direction.
struct Region
{
	char cType = 0; ///< 'H' start bar, 'T' stop bar, 'O' bar of the pair that was read
	Point pt1;
	Point pt2;
	Point pt3;
	Point pt4;
};

/// One offset of the seed mask that a grid point must carry in black.
struct SeedOffset
{
	std::int32_t dx = 0;
	std::int32_t dy = 0;
};

} // namespace vestrel::pdf417
