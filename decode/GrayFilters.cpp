#include "GrayFilters.h"

#include "PixelLoop.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vestrel {

namespace {

constexpr std::size_t kSharpenRadius = 5;
constexpr int kSharpenAmount = 3;
constexpr std::size_t kFlattenLeast = 8;
constexpr std::size_t kFlattenMost = 64;

/// Row y's sums over the box's width, into `across`; `prefix` is scratch of width + 1. The box is cut off at
/// the left for the first r + 1 pixels and at the right for the last r; between, the loop vectorises.
void AcrossRow(GrayImage grey, std::size_t y, std::size_t r, std::vector<uint32_t>& prefix, int32_t* across)
{
	const std::size_t w = grey.width;
	const uint8_t* row = grey.data + y * w;
	uint32_t* sums = prefix.data();
	for (std::size_t x = 0; x < w; ++x)
		sums[x + 1] = sums[x] + row[x];
	const std::size_t left = std::min(w, r + 1);
	const std::size_t right = std::max(left, w > r ? w - r : 0);
	for (std::size_t x = 0; x < left; ++x)
		across[x] = int32_t(sums[std::min(w, x + r + 1)]);
	for (std::size_t x = left; x < right; ++x)
		across[x] = int32_t(sums[x + r + 1] - sums[x - r]);
	for (std::size_t x = right; x < w; ++x)
		across[x] = int32_t(sums[w] - sums[x - r]);
}

VESTREL_PIXEL_LOOP void AddRow(int32_t* __restrict down, const int32_t* __restrict across, std::size_t w, int32_t sign)
{
	for (std::size_t x = 0; x < w; ++x)
		down[x] += sign * across[x];
}

/// Each sum divided by its box's pixel count, rounded to nearest. A quotient by the product of two reciprocals
/// is off by far less than the 1 / count that separates a whole quotient from the next, so the small nudge up
/// makes the truncation exact where an integer division per pixel would cost many times more.
VESTREL_PIXEL_LOOP void MeanRow(const int32_t* __restrict down, const int32_t* __restrict columns,
								const double* __restrict perColumn, int32_t rows, double perRow,
								uint8_t* __restrict out, std::size_t w)
{
	for (std::size_t x = 0; x < w; ++x) {
		const int32_t count = rows * columns[x];
		out[x] = uint8_t(double(down[x] + count / 2) * perRow * perColumn[x] + 1e-6);
	}
}

/// The mean of the (2r + 1)² box around each pixel, the box cut off at the picture's edges. Row sums are kept
/// only for the rows inside the box, 2r + 2 of them, not for the whole picture: four bytes a pixel less.
std::vector<uint8_t> BoxMean(GrayImage grey, std::size_t r)
{
	const std::size_t w = grey.width;
	const std::size_t h = grey.height;
	std::vector<uint8_t> mean(w * h);
	if (mean.empty())
		return mean;
	std::vector<uint32_t> prefix(w + 1);
	const std::size_t kept = std::min(h, 2 * r + 2);
	std::vector<int32_t> ring(kept * w), down(w), columns(w);
	const auto across = [&](std::size_t y) { return ring.data() + (y % kept) * w; };
	std::vector<double> perColumn(w);
	for (std::size_t x = 0; x < w; ++x) {
		columns[x] = int32_t(std::min(w, x + r + 1) - (x > r ? x - r : 0));
		perColumn[x] = 1.0 / columns[x];
	}
	for (std::size_t y = 0; y < std::min(h, r + 1); ++y) {
		AcrossRow(grey, y, r, prefix, across(y));
		AddRow(down.data(), across(y), w, 1);
	}
	for (std::size_t y = 0; y < h; ++y) {
		// The row leaving is read before the row entering takes a slot: 2r + 2 apart, they never share one.
		if (y > r)
			AddRow(down.data(), across(y - r - 1), w, -1);
		if (y > 0 && y + r < h) {
			AcrossRow(grey, y + r, r, prefix, across(y + r));
			AddRow(down.data(), across(y + r), w, 1);
		}
		const int32_t rows = int32_t(std::min(h, y + r + 1) - (y > r ? y - r : 0));
		MeanRow(down.data(), columns.data(), perColumn.data(), rows, 1.0 / rows, mean.data() + y * w, w);
	}
	return mean;
}

/// Each pixel pushed away from its surroundings' mean, into `mean` in place.
VESTREL_PIXEL_LOOP void SharpenRow(const uint8_t* __restrict grey, uint8_t* __restrict mean, std::size_t n)
{
	for (std::size_t i = 0; i < n; ++i) {
		const int value = grey[i] + kSharpenAmount * (grey[i] - mean[i]);
		mean[i] = uint8_t(std::clamp(value, 0, 255));
	}
}

/// Each pixel over its surroundings' mean, scaled to 255 and capped there; the quotient by a reciprocal, as in
/// MeanRow (a whole quotient is 1 / 255 from the next).
VESTREL_PIXEL_LOOP void FlattenRow(const uint8_t* __restrict grey, uint8_t* __restrict mean, std::size_t n,
								   const double* __restrict reciprocal)
{
	for (std::size_t i = 0; i < n; ++i) {
		const double q = double(int32_t(grey[i]) * 255) * reciprocal[mean[i]] + 1e-6;
		mean[i] = uint8_t(std::min(q, 255.0));
	}
}

} // namespace

std::vector<uint8_t> FlattenedGray(GrayImage grey)
{
	const std::size_t radius =
		std::clamp(std::size_t(std::min(grey.width, grey.height)) / 16, kFlattenLeast, kFlattenMost);
	std::vector<uint8_t> out = BoxMean(grey, radius);
	std::array<double, 256> reciprocal;
	reciprocal[0] = 1.0; // a black surrounding divides by 1
	for (std::size_t m = 1; m < reciprocal.size(); ++m)
		reciprocal[m] = 1.0 / double(m);
	FlattenRow(grey.data, out.data(), out.size(), reciprocal.data());
	return out;
}

std::vector<uint8_t> SharpenedGray(GrayImage grey)
{
	std::vector<uint8_t> out = BoxMean(grey, kSharpenRadius);
	SharpenRow(grey.data, out.data(), out.size());
	return out;
}

} // namespace vestrel
