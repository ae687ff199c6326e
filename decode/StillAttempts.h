#pragma once
// The five scales of the still-picture procedure.

#include "kit/Resample.h"

#include <cstdint>
#include <optional>

namespace vestrel {

/// Number of attempts and their scales: ×2 bilinear, ×1, ×0.8, ×0.3 and ×0.08 nearest.
inline constexpr int kStillAttempts = 5;

/// Target size and resampling of one attempt; no mode means the picture as loaded.
struct AttemptTarget
{
	uint32_t width = 0;
	uint32_t height = 0;
	std::optional<kit::ResampleMode> mode;
};

/// Attempt 0: 2W × 2H bilinear; 1: as loaded; 2 to 4: W and H times the single-precision 0.8, 0.3 and 0.08,
/// multiplied in double precision and truncated, nearest pixel. A size beyond 32 bits becomes 0 (refused).
AttemptTarget StillAttemptTarget(int attempt, uint32_t width, uint32_t height);

/// The attempt's scale factor (2, 1 or the single-precision 0.8, 0.3, 0.08), for reports.
double StillAttemptScale(int attempt);

} // namespace vestrel
