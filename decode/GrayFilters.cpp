#include "GrayFilters.h"

#include <algorithm>
#include <cstddef>

namespace vestrel {

namespace {

constexpr std::size_t kSharpenRadius = 5;
constexpr int kSharpenAmount = 3;
constexpr std::size_t kFlattenLeast = 8;
constexpr std::size_t kFlattenMost = 64;

/// The mean of the (2r + 1)² box around each pixel, the box cut off at the picture's edges.
std::vector<uint8_t> BoxMean(GrayImage grey, std::size_t r)
{
	const std::size_t w = grey.width;
	const std::size_t h = grey.height;
	std::vector<uint8_t> mean(w * h);
	if (mean.empty())
		return mean;
	// Row sums over the box's width, then running sums of those down each column.
	std::vector<uint32_t> across(w * h);
	std::vector<uint32_t> prefix(w + 1);
	for (std::size_t y = 0; y < h; ++y) {
		const uint8_t* row = grey.data + y * w;
		for (std::size_t x = 0; x < w; ++x)
			prefix[x + 1] = prefix[x] + row[x];
		uint32_t* sums = across.data() + y * w;
		for (std::size_t x = 0; x < w; ++x)
			sums[x] = prefix[std::min(w, x + r + 1)] - prefix[x > r ? x - r : 0];
	}
	std::vector<uint32_t> down(w);
	for (std::size_t y = 0; y < std::min(h, r + 1); ++y)
		for (std::size_t x = 0; x < w; ++x)
			down[x] += across[y * w + x];
	for (std::size_t y = 0; y < h; ++y) {
		if (y > r)
			for (std::size_t x = 0; x < w; ++x)
				down[x] -= across[(y - r - 1) * w + x];
		if (y > 0 && y + r < h)
			for (std::size_t x = 0; x < w; ++x)
				down[x] += across[(y + r) * w + x];
		const uint32_t rows = uint32_t(std::min(h, y + r + 1) - (y > r ? y - r : 0));
		uint8_t* out = mean.data() + y * w;
		for (std::size_t x = 0; x < w; ++x) {
			const uint32_t columns = uint32_t(std::min(w, x + r + 1) - (x > r ? x - r : 0));
			const uint32_t count = rows * columns;
			out[x] = uint8_t((down[x] + count / 2) / count);
		}
	}
	return mean;
}

} // namespace

std::vector<uint8_t> FlattenedGray(GrayImage grey)
{
	const std::size_t radius =
		std::clamp(std::size_t(std::min(grey.width, grey.height)) / 16, kFlattenLeast, kFlattenMost);
	std::vector<uint8_t> out = BoxMean(grey, radius);
	for (std::size_t i = 0; i < out.size(); ++i)
		out[i] = uint8_t(std::min<uint32_t>(255, uint32_t(grey.data[i]) * 255 / std::max<uint32_t>(out[i], 1)));
	return out;
}

std::vector<uint8_t> SharpenedGray(GrayImage grey)
{
	std::vector<uint8_t> out = BoxMean(grey, kSharpenRadius);
	for (std::size_t i = 0; i < out.size(); ++i) {
		const int value = grey.data[i] + kSharpenAmount * (grey.data[i] - out[i]);
		out[i] = uint8_t(std::clamp(value, 0, 255));
	}
	return out;
}

} // namespace vestrel
