#pragma once
// A grey image that belongs to someone else, as the decode chain reads it.

#include <cstdint>

namespace vestrel {

/// width × height grey bytes, row 0 at the top, rows packed without padding (the grey image of Luminance.h).
struct GrayImage
{
	const uint8_t* data = nullptr;
	uint32_t width = 0;
	uint32_t height = 0;
};

} // namespace vestrel
