#pragma once
// Grey images doubled and halved for the thorough stage, which reads small and large pictures at other sizes.

#include "GrayImage.h"

#include <cstdint>
#include <vector>

namespace vestrel {

/// 2W × 2H, each new pixel the mean of the nearest ones, so that thin modules keep their edges.
std::vector<uint8_t> DoubledGray(GrayImage grey);

/// W/2 × H/2 (truncated), each pixel the mean of a 2 × 2 block: noise averages out where nearest picking
/// would keep it.
std::vector<uint8_t> HalvedGray(GrayImage grey);

/// Light for dark: 255 - v for every pixel.
std::vector<uint8_t> InvertedGray(GrayImage grey);

} // namespace vestrel
