#pragma once
// A look at pixels that belong to someone else: read-only at a picture, a camera frame or a plug-in's buffer;
// writable at a picture, for drawing into it. The only place besides the window's painting that knows pictures
// store their rows bottom-up.

#include "Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vestrel::kit {

/// Rows of pixels from the top row down, of bytes `Byte` (const to read, plain to draw into). The stride is
/// signed, so bottom-up storage is read top-down without turning it. 1, 4 and 8 bits per pixel index
/// `palette`; 24 is B, G, R; 32 is B, G, R and a fourth byte nobody reads.
template <typename Byte>
struct BasicPixelView
{
	Byte* top = nullptr; ///< first byte of the top row
	uint32_t width = 0;
	uint32_t height = 0;
	std::ptrdiff_t stride = 0; ///< bytes from one row to the one below it
	int bitsPerPixel = 24;
	std::span<const Rgb> palette;

	bool empty() const { return width == 0 || height == 0; }
	Byte* row(uint32_t y) const { return top + std::ptrdiff_t(y) * stride; }
};

/// A read-only look at pixels: a picture, a camera frame or a plug-in's buffer.
using PixelView = BasicPixelView<const uint8_t>;
/// A look at a picture's pixels for drawing into it.
using WritablePixelView = BasicPixelView<uint8_t>;

/// The picture as it is seen: its last stored row on top.
inline PixelView TopDownView(const Picture& p)
{
	if (p.empty())
		return {};
	return {p.storedRow(p.height() - 1), p.width(),        p.height(),
			-std::ptrdiff_t(p.stride()), p.bitsPerPixel(), p.palette()};
}

/// The picture in stored order: stored row 0 on top.
inline PixelView StoredView(const Picture& p)
{
	if (p.empty())
		return {};
	return {p.storedRow(0), p.width(), p.height(), std::ptrdiff_t(p.stride()), p.bitsPerPixel(), p.palette()};
}

/// The picture as it is seen, to draw into: its last stored row on top.
inline WritablePixelView WritableTopDownView(Picture& p)
{
	if (p.empty())
		return {};
	return {p.storedRow(p.height() - 1), p.width(),        p.height(),
			-std::ptrdiff_t(p.stride()), p.bitsPerPixel(), p.palette()};
}

/// The picture in stored order, to draw into: stored row 0 on top.
inline WritablePixelView WritableStoredView(Picture& p)
{
	if (p.empty())
		return {};
	return {p.storedRow(0), p.width(), p.height(), std::ptrdiff_t(p.stride()), p.bitsPerPixel(), p.palette()};
}

/// Fills the columns [left, right) of the rows [top, bottom) with `colour`, or with the palette's entry nearest
/// to it; the bounds lie inside the view.
void FillArea(const WritablePixelView& view, uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, Rgb colour);

} // namespace vestrel::kit
