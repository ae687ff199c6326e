/*
 * Copies pixel rows laid out by another program into a newly created picture. The layout picks one
 * of two routes: grey bytes become indexes into a grey palette, colour pixels are reordered one by
 * one. Both write through a top-down view, so source row 0 lands at the top however the picture
 * stores its rows.
 */
#include "PixelRows.h"

#include "kit/PixelView.h"

#include <algorithm>
#include <vector>

namespace vestrel {

namespace {

kit::Picture Gray8Picture(const PixelRows& pixels)
{
	std::vector<kit::Rgb> palette(256);
	// Entry i is grey level i, so each source byte serves unchanged as its palette index.
	for (int i = 0; i < 256; ++i)
		palette[std::size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i)};
	kit::Picture picture = kit::Picture::CreatePalette(pixels.width, pixels.height, 8, std::move(palette));
	const kit::WritablePixelView seen = kit::WritableTopDownView(picture);
	for (uint32_t y = 0; y < seen.height; ++y)
		std::copy_n(pixels.data + y * pixels.stride, pixels.width, seen.row(y));
	return picture;
}

/// Colour pixels of `size` bytes with red, green and blue at the given offsets, into the kit's B, G, R.
kit::Picture ColourPicture(const PixelRows& pixels, int size, int red, int green, int blue)
{
	kit::Picture picture = kit::Picture::CreateForOverwrite(pixels.width, pixels.height);
	const kit::WritablePixelView seen = kit::WritableTopDownView(picture);
	for (uint32_t y = 0; y < seen.height; ++y) {
		const uint8_t* from = pixels.data + y * pixels.stride;
		uint8_t* to = seen.row(y);
		for (uint32_t x = 0; x < pixels.width; ++x, from += size, to += 3) {
			// For Rgba32, the bytes 10, 20, 30, 255 become 30, 20, 10; the fourth is stepped over.
			to[0] = from[blue];
			to[1] = from[green];
			to[2] = from[red];
		}
	}
	return picture;
}

} // namespace

kit::Picture PictureOf(const PixelRows& pixels)
{
	switch (pixels.layout) {
	case PixelLayout::Grey8:
		return Gray8Picture(pixels);
	case PixelLayout::Rgb24:
		return ColourPicture(pixels, 3, 0, 1, 2);
	case PixelLayout::Bgra32:
		return ColourPicture(pixels, 4, 2, 1, 0);
	case PixelLayout::Rgba32:
		return ColourPicture(pixels, 4, 0, 1, 2);
	case PixelLayout::Bgr24:
		return ColourPicture(pixels, 3, 2, 1, 0);
	}
	return {};
}

} // namespace vestrel
