#pragma once
// Where a target pixel falls in the source: the scale factors and per-axis taps both modes share.

#include "kit/Picture.h"

#include <algorithm>
#include <cstdint>

namespace kit::resample {

/// Source size ÷ target size in single precision, as every scale of the still procedure uses.
inline float ScaleFactor(uint32_t source, uint32_t target) { return float(source) / float(target); }

/// The source positions that one target column or row reads.
struct Tap
{
	uint32_t near = 0; ///< position truncated
	uint32_t next = 0; ///< the following position, kept inside the source
	float frac = 0;    ///< position minus `near`
};

/// Tap of target coordinate `t`. The position t × scale can round up to the source size for
/// very large pictures; it is kept on the last pixel then.
inline Tap TapAt(uint32_t t, float scale, uint32_t sourceSize)
{
	const float position = float(t) * scale;
	const uint32_t near = uint32_t(std::min<uint64_t>(uint64_t(position), sourceSize - 1));
	return {near, std::min(near + 1, sourceSize - 1), position - float(near)};
}

/// Fills `target` from `source` by bilinear interpolation; both have their final sizes and formats.
void ResampleBilinear(const Picture& source, Picture& target);
/// Fills `target` from `source` by nearest pixel.
void ResampleNearest(const Picture& source, Picture& target);

} // namespace kit::resample
