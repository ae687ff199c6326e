#include "GrayScale.h"

#include <algorithm>
#include <cstddef>

namespace vestrel {

std::vector<uint8_t> DoubledGray(GrayImage grey)
{
	const std::size_t w = grey.width;
	const std::size_t h = grey.height;
	std::vector<uint8_t> out(w * h * 4);
	if (out.empty())
		return out;
	const std::size_t ow = w * 2;
	for (std::size_t y = 0; y < h; ++y) {
		const uint8_t* row = grey.data + y * w;
		const uint8_t* below = grey.data + std::min(y + 1, h - 1) * w;
		uint8_t* top = out.data() + 2 * y * ow;
		uint8_t* bottom = top + ow;
		for (std::size_t x = 0; x < w; ++x) {
			const std::size_t right = std::min(x + 1, w - 1);
			top[2 * x] = row[x];
			top[2 * x + 1] = uint8_t((row[x] + row[right] + 1) / 2);
			bottom[2 * x] = uint8_t((row[x] + below[x] + 1) / 2);
			bottom[2 * x + 1] = uint8_t((row[x] + row[right] + below[x] + below[right] + 2) / 4);
		}
	}
	return out;
}

std::vector<uint8_t> HalvedGray(GrayImage grey)
{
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
