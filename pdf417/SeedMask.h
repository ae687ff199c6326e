#pragma once
// The seed mask of region finding.

#include "pdf417/Region.h"

#include <array>

namespace vestrel::pdf417 {

/// The border of the 8 × 8 square below and right of a seed: top row, bottom row, left column, right
/// column. Only bars about 8 pixels thick carry it, as the wide start and stop bars do.
inline constexpr std::array<SeedOffset, 30> g_seedMask = {{
	{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {0, 7}, {1, 7},
	{2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {0, 1}, {0, 2}, {0, 3}, {0, 4},
	{0, 5}, {0, 6}, {0, 7}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7},
}};

} // namespace vestrel::pdf417
