#pragma once
// Scaling for the still-picture attempts.

#include "Picture.h"

#include <cstdint>
#include <vector>

namespace vestrel::kit {

enum class ResampleMode { Bilinear, Nearest };

/// Replaces the picture by one of the target size in the same pixel format (palette kept).
/// Refused, leaving the picture as it was, when a target size is 0 or memory is short;
/// nothing happens when the size is unchanged. Returns whether the picture now has the target size.
bool Resample(Picture& picture, uint32_t targetWidth, uint32_t targetHeight, ResampleMode mode);

/// Whether Resample would accept the target size: not 0, and within the kit's pixel limit.
bool ResampleAccepted(const Picture& picture, uint32_t targetWidth, uint32_t targetHeight);

/// The source position that each of `target` positions reads when resampling by nearest pixel (stored order
/// for rows).
std::vector<uint32_t> NearestTaps(uint32_t source, uint32_t target);

/// The nearest-pixel resampling of a top-down plane of one byte per pixel (a grey image), picking the same
/// source pixels as Resample picks in a picture: a palette index and what it stands for travel together.
void NearestPlane(const uint8_t* source, uint32_t sourceWidth, uint32_t sourceHeight, uint8_t* target,
				  uint32_t targetWidth, uint32_t targetHeight);

/// The picture resampled as Resample does, leaving the source alone; empty when refused.
Picture Resampled(const Picture& picture, uint32_t targetWidth, uint32_t targetHeight, ResampleMode mode);

} // namespace vestrel::kit
