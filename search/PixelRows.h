#pragma once
// Pixels another program holds (a camera frame, an array), made into a picture the search can read.

#include "kit/Picture.h"

#include <cstddef>
#include <cstdint>

namespace vestrel {

/// The byte layouts of the pixels taken: grey, or colour in the orders programs hand it over.
enum class PixelLayout { Grey8, Rgb24, Bgra32, Rgba32, Bgr24 };

/// Rows of pixels in memory, the top row first, `stride` bytes apart; the caller keeps them.
struct PixelRows
{
	const uint8_t* data = nullptr;
	uint32_t width = 0;
	uint32_t height = 0;
	std::size_t stride = 0;
	PixelLayout layout = PixelLayout::Grey8;
};

/// A picture as the loader makes one (rows bottom-up; grey as 8 bits with a grey palette, colour as 24 bits) with
/// the same pixels; empty when memory runs out.
kit::Picture PictureOf(const PixelRows& pixels);

} // namespace vestrel
