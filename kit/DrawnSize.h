#pragma once
// The one sizing rule of a drawn picture: the picture area's height, the width in proportion.

#include <climits>
#include <cstdint>

namespace vestrel::kit {

/// Size a picture is drawn at; 0 in either means nothing is drawn.
struct DrawnSize
{
	int width = 0;
	int height = 0;
	friend bool operator==(const DrawnSize&, const DrawnSize&) = default;
};

/// How the proportional width is computed: exactly, or as the still design does, the product of the area
/// height and the picture width taken modulo 2^32 before the division.
enum class WidthArithmetic { Exact, Unsigned32 };

/// What a caller's drawing allows: the widest and tallest drawing, and the width's arithmetic.
struct DrawingBounds
{
	int maxWidth = INT_MAX;
	int maxHeight = INT_MAX;
	WidthArithmetic arithmetic = WidthArithmetic::Exact;
};

/// Live frames and still pictures are drawn by this one rule, each with its own bounds: the height is the
/// area height clamped to 0 ... maxHeight, the width is the full area height × pictureWidth / pictureHeight
/// (truncated) clamped to 0 ... maxWidth. A picture of height 0 is drawn at 0 × 0. With Unsigned32 the
/// three operands are taken as 32-bit unsigned values, as a picture's own sizes are.
DrawnSize DrawnSizeAtHeight(int areaHeight, int64_t pictureWidth, int64_t pictureHeight, const DrawingBounds& bounds);

} // namespace vestrel::kit
