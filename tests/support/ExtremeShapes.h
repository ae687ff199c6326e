#pragma once
// Picture shapes that break decoders: one row or one column, a few pixels, long thin strips. Every front end must
// end on each of them with a result or a reason, never a signal.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct Shape
{
	uint32_t width;
	uint32_t height;
	std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

/// 1 × 1 to 8 × 8, one-row and one-column strips up to 2,000,001 pixels (halved, doubled or scaled by 0.08 they
/// become 0 or 1 pixel wide), and strips of two and three.
const std::vector<Shape>& ExtremeShapes();

/// Grey pixels of the shape, rows packed: white, or dark and light diagonal stripes 3 pixels wide, so that the
/// readers have edges to follow in either direction.
std::vector<uint8_t> ShapePixels(Shape shape, bool striped);

/// The same pixels as a PGM file in the test's temporary folder.
std::filesystem::path ShapeFile(Shape shape, bool striped);

} // namespace testing_support
