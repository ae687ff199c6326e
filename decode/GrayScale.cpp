/*
 * Doubles, halves or inverts a packed grey picture into a new vector, leaving the source
 * untouched. The vector carries no dimensions, so callers must work out the new width and height
 * themselves.
 */
#include "GrayScale.h"

#include "PixelLoop.h"

#include <algorithm>
#include <cstddef>

namespace vestrel {

namespace {

/// Two rows of the doubled image from a row and the one below it; the last column is its own right neighbour.
VESTREL_PIXEL_LOOP void DoubleRow(const uint8_t* __restrict row, const uint8_t* __restrict below, std::size_t w,
								  uint8_t* __restrict top, uint8_t* __restrict bottom)
{
	// One pixel becomes a 2 × 2 block, itself at top left, the rest rounded means: 10, 20 above
	// 30, 40 gives 10, 15 over 20, 25.
	for (std::size_t x = 0; x + 1 < w; ++x) {
		top[2 * x] = row[x];
		top[2 * x + 1] = uint8_t((row[x] + row[x + 1] + 1) / 2);
		bottom[2 * x] = uint8_t((row[x] + below[x] + 1) / 2);
		bottom[2 * x + 1] = uint8_t((row[x] + row[x + 1] + below[x] + below[x + 1] + 2) / 4);
	}
	const std::size_t x = w - 1;
	top[2 * x] = row[x];
	top[2 * x + 1] = uint8_t((row[x] + row[x] + 1) / 2);
	bottom[2 * x] = uint8_t((row[x] + below[x] + 1) / 2);
	bottom[2 * x + 1] = uint8_t((row[x] + row[x] + below[x] + below[x] + 2) / 4);
}

} // namespace

std::vector<uint8_t> DoubledGray(GrayImage grey)
{
	const std::size_t w = grey.width;
	const std::size_t h = grey.height;
	std::vector<uint8_t> out(w * h * 4);
	// Width 0 must stop here: w - 1 in DoubleRow would wrap around and index far outside.
	if (out.empty())
		return out;
	const std::size_t ow = w * 2;
	for (std::size_t y = 0; y < h; ++y) {
		uint8_t* top = out.data() + 2 * y * ow;
		// The last row stands in as its own lower neighbour.
		DoubleRow(grey.data + y * w, grey.data + std::min(y + 1, h - 1) * w, w, top, top + ow);
	}
	return out;
}

std::vector<uint8_t> HalvedGray(GrayImage grey)
{
	// An odd last column or row is dropped: width 5 gives 2, and column 4 goes unread.
	const std::size_t w = grey.width / 2;
	const std::size_t h = grey.height / 2;
	std::vector<uint8_t> out(w * h);
	for (std::size_t y = 0; y < h; ++y) {
		const uint8_t* a = grey.data + 2 * y * grey.width;
		const uint8_t* b = a + grey.width;
		uint8_t* row = out.data() + y * w;
		for (std::size_t x = 0; x < w; ++x)
			row[x] = uint8_t((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) / 4);
	}
	return out;
}

std::vector<uint8_t> InvertedGray(GrayImage grey)
{
	const std::size_t size = std::size_t{grey.width} * grey.height;
	std::vector<uint8_t> out(size);
	for (std::size_t i = 0; i < size; ++i)
		out[i] = uint8_t(255 - grey.data[i]);
	return out;
}

} // namespace vestrel
