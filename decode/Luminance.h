#pragma once
// The one rule by which a colour picture becomes the grey image every decoder reads.

#include "kit/Picture.h"
#include "kit/PixelView.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vestrel {

/// Grey byte of one colour: (306 R + 601 G + 117 B) >> 10, so white stays 255 and black 0.
constexpr uint8_t GrayFromRgb(uint8_t red, uint8_t green, uint8_t blue)
{
	return static_cast<uint8_t>((306u * red + 601u * green + 117u * blue) >> 10);
}

/// Writes the picture's grey image (row 0 = stored row 0) into `out`, which holds width × height bytes.
void FillGray(const kit::Picture& picture, std::span<uint8_t> out);
/// Writes the view's grey image (row 0 = the view's top row) into `out`, which holds width × height bytes.
void FillGray(const kit::PixelView& view, std::span<uint8_t> out);
/// The grey bytes of one row of `width` B, G, R pixels.
void FillGrayRow24(const uint8_t* bgr, uint8_t* out, uint32_t width);

/// The grey image the decoder plug-in receives: width × height bytes, empty for an empty picture.
std::vector<uint8_t> BuildGrayBuffer(const kit::Picture& picture);

} // namespace vestrel
