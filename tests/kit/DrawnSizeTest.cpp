// The drawing rule under both callers' bounds: the live ones (capped, exact) and the still ones (unbounded,
// the design's 32-bit width).

#include "kit/DrawnSize.h"

#include <gtest/gtest.h>

namespace {

using vestrel::kit::DrawingBounds;
using vestrel::kit::DrawnSize;
using vestrel::kit::WidthArithmetic;

struct SizeCase
{
	int area;
	int64_t width, height;
	DrawingBounds bounds;
	DrawnSize expected;
};

TEST(DrawnSize, AreaHeightWidthInProportionWithinTheBounds)
{
	constexpr DrawingBounds live{.maxWidth = 940, .maxHeight = 480};
	constexpr DrawingBounds still{.arithmetic = WidthArithmetic::Unsigned32};
	constexpr DrawingBounds exact{};
	const SizeCase cases[] = {
		{495, 640, 480, live, {660, 480}}, // the full area height enters the width, the height is capped
		{495, 640, 480, still, {660, 495}},
		{400, 1280, 720, still, {711, 400}}, // truncated, not rounded
		{1000, 1280, 480, live, {940, 480}},
		{10, 1, 100, still, {0, 10}},
		{0, 640, 480, still, {0, 0}},
		{495, 640, 0, live, {0, 0}},
		{495, 640, 0, still, {0, 0}},
		// 495 × 9,000,000 passes 2^32: the still width wraps to 160,032,704, the exact one is capped.
		{495, 9'000'000, 1, still, {160'032'704, 495}},
		{495, 9'000'000, 1, exact, {INT_MAX, 495}},
		{495, -640, 480, live, {0, 480}},
	};
	for (const SizeCase& c : cases) {
		const DrawnSize size = vestrel::kit::DrawnSizeAtHeight(c.area, c.width, c.height, c.bounds);
		EXPECT_EQ(size, c.expected) << c.area << " " << c.width << "x" << c.height << " -> " << size.width << "x"
									<< size.height;
	}
}

} // namespace
