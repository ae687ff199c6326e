// libFuzzer entry: any bytes through the bitmap reader, then through both resampling modes.

#include "StoredBytes.h"

#include "kit/BmpReader.h"
#include "kit/Resample.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
	vestrel::kit::Picture picture = vestrel::kit::LoadBmp(std::span<const uint8_t>(data, size));
	if (picture.empty())
		return 0;
	// Read every stored byte, and some pixels through the accessors, so bad rows show up.
	kit_fuzz::ReadEveryStoredByte(picture);
	unsigned sum = 0;
	const uint32_t w = picture.width(), h = picture.height();
	for (uint32_t i = 0; i < 64; ++i) {
		const uint32_t x = (i * 7919u) % w, y = (i * 104729u) % h;
		const vestrel::kit::Rgb c = picture.pixel(x, y);
		sum += c.red + c.green + c.blue + picture.alpha(x, y);
	}
	// Resampling small pictures keeps each run fast.
	if (std::size_t{w} * h <= 4096) {
		vestrel::kit::Picture up = picture.Copy();
		vestrel::kit::Resample(up, w * 2, h * 2, vestrel::kit::ResampleMode::Bilinear);
		vestrel::kit::Resample(picture, std::max(1u, w * 3 / 10), std::max(1u, h * 3 / 10),
							   vestrel::kit::ResampleMode::Nearest);
	}
	volatile unsigned sink = sum;
	(void)sink;
	return 0;
}
