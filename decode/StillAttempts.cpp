/*
 * Looks up an attempt's number in one constant table, from which both the target size and the
 * reported factor come, so the two agree.
 */
#include "StillAttempts.h"

#include <array>
#include <cassert>
#include <limits>

namespace vestrel {

namespace {

struct Scale
{
	double factor;
	std::optional<kit::ResampleMode> mode;
};

// The shrinking factors are the float values nearest 0.8, 0.3 and 0.08, not those numbers: 100 × 0.08f gives 7.
constexpr std::array<Scale, kStillAttempts> kScales{{
	{2.0, kit::ResampleMode::Bilinear},
	{1.0, std::nullopt},
	{double(0.8f), kit::ResampleMode::Nearest},
	{double(0.3f), kit::ResampleMode::Nearest},
	{double(0.08f), kit::ResampleMode::Nearest},
}};

uint32_t Scaled(uint32_t size, double factor)
{
	const double scaled = double(size) * factor;
	// The comparison must precede the cast, as converting an out-of-range double is undefined:
	// 3,000,000,000 doubled gives 0, and so does 12 × 0.08f, truncated from 0.96.
	return scaled > double(std::numeric_limits<uint32_t>::max()) ? 0 : uint32_t(scaled);
}

} // namespace

AttemptTarget StillAttemptTarget(int attempt, uint32_t width, uint32_t height)
{
	// With NDEBUG this check vanishes and the indexing is unchecked, so callers must pass 0 to 4.
	assert(attempt >= 0 && attempt < int(kScales.size()));
	const Scale& scale = kScales[std::size_t(attempt)];
	return {Scaled(width, scale.factor), Scaled(height, scale.factor), scale.mode};
}

double StillAttemptScale(int attempt)
{
	assert(attempt >= 0 && attempt < int(kScales.size()));
	return kScales[std::size_t(attempt)].factor;
}

} // namespace vestrel
