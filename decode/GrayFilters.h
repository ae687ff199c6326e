#pragma once
// Grey images evened out and sharpened for the thorough stage: shaded and blurred symbols that no binariser
// separates from their paper as they are.

#include "GrayImage.h"

#include <cstdint>
#include <vector>

namespace vestrel {

/// Each pixel divided by the mean of its surroundings (a box about a sixteenth of the shorter side), scaled so
/// that paper comes out white: light that falls off across a symbol no longer decides what is dark.
std::vector<uint8_t> FlattenedGray(GrayImage grey);

/// Unsharp masking: each pixel pushed away from its 11 × 11 mean, three times the difference, so that the
/// edges of blurred modules come back.
std::vector<uint8_t> SharpenedGray(GrayImage grey);

} // namespace vestrel
