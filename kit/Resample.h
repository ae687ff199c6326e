#pragma once
// Scaling for the still-picture attempts.

#include "Picture.h"

#include <cstdint>

namespace kit {

enum class ResampleMode { Bilinear, Nearest };

/// Replaces the picture by one of the target size in the same pixel format (palette kept).
/// Refused, leaving the picture as it was, when a target size is 0 or memory is short;
/// nothing happens when the size is unchanged. Returns whether the picture now has the target size.
bool Resample(Picture& picture, uint32_t targetWidth, uint32_t targetHeight, ResampleMode mode);

} // namespace kit
