#include "PatternRow.h"

#include "GlobalHistogramBinarizer.h"
#include "PixelLoop.h"

#include <array>
#include <cstring>
#include <optional>

namespace vestrel {

namespace {

/// Black between the ends after sharpening. The division truncates towards zero, as the library's does.
VESTREL_PIXEL_LOOP void SharpenedBlack(const uint8_t* __restrict line, uint8_t* __restrict black, int length,
									   int blackPoint)
{
	for (int x = 1; x < length - 1; ++x)
		black[x] = uint8_t((-int(line[x - 1]) + int(line[x]) * 4 - int(line[x + 1])) / 2 < blackPoint);
}

/// The line's buckets. Neighbouring pixels mostly share a bucket: four counts side by side keep each increment
/// from waiting on the one before.
LuminanceHistogram LineHistogram(const uint8_t* line, int length)
{
	std::array<std::array<uint32_t, kLuminanceBuckets>, 4> counts{};
	int x = 0;
	for (; x + 4 <= length; x += 4) {
		++counts[0][line[x] >> kLuminanceShift];
		++counts[1][line[x + 1] >> kLuminanceShift];
		++counts[2][line[x + 2] >> kLuminanceShift];
		++counts[3][line[x + 3] >> kLuminanceShift];
	}
	for (; x < length; ++x)
		++counts[0][line[x] >> kLuminanceShift];
	LuminanceHistogram buckets{};
	for (int b = 0; b < kLuminanceBuckets; ++b)
		buckets[std::size_t(b)] = int64_t{counts[0][std::size_t(b)]} + counts[1][std::size_t(b)] +
								  counts[2][std::size_t(b)] + counts[3][std::size_t(b)];
	return buckets;
}

/// The first position from `x` on whose value differs from `value`, or `end`.
int NextChange(const uint8_t* black, int x, int end, uint8_t value)
{
	uint64_t same = value ? 0x0101010101010101ull : 0;
	for (; x + 8 <= end; x += 8) {
		uint64_t word;
		std::memcpy(&word, black + x, 8);
		if (word != same)
			break;
	}
	while (x < end && black[x] == value)
		++x;
	return x;
}

} // namespace

bool LinePatternRow(const uint8_t* line, int length, std::vector<uint16_t>& runs, std::vector<uint8_t>& scratch)
{
	if (length < 3)
		return false;
	runs.clear();
	const std::optional<int> found = FindBlackPoint(LineHistogram(line, length));
	if (!found || *found <= 0)
		return false;
	const int blackPoint = *found;

	scratch.resize(std::size_t(length));
	uint8_t* black = scratch.data();
	SharpenedBlack(line, black, length, blackPoint);
	// The ends are compared unsharpened.
	black[0] = line[0] < blackPoint;
	black[length - 1] = line[length - 1] < blackPoint;

	uint8_t value = black[0];
	if (value)
		runs.push_back(0);
	int start = 0;
	for (int x = NextChange(black, 1, length, value); x < length; x = NextChange(black, x + 1, length, value)) {
		runs.push_back(uint16_t(x - start));
		value = black[x];
		start = x;
	}
	runs.push_back(uint16_t(length - start));
	if (black[length - 1])
		runs.push_back(0);
	return true;
}

} // namespace vestrel
