#pragma once
// The grey image of one picture as the reader library and the binariser see it.

#include "GrayImage.h"

#include "kit/Picture.h"

#include <ZXing/ImageView.h>

#include <cstdint>
#include <memory>
#include <span>

namespace vestrel {

/// Captures a picture's grey image once at construction; later marks on the picture do not reach it.
/// Neither crops nor rotates, so the reader library always sees the whole upright picture.
class RGBLuminanceSource
{
public:
	/// Width and height 0 and no grey image for a picture without pixels.
	explicit RGBLuminanceSource(const kit::Picture& picture);
	/// Over a grey image the caller keeps unchanged for this object's life; nothing is copied.
	/// Throws std::length_error when the reader library cannot index it.
	explicit RGBLuminanceSource(GrayImage grey);

	int width() const { return m_width; }
	int height() const { return m_height; }

	/// The grey image in place, width × height bytes, row 0 at the top.
	std::span<const uint8_t> luminances() const { return {m_grey, std::size_t(m_width) * std::size_t(m_height)}; }
	/// The grey image as the reader library takes it.
	ZXing::ImageView view() const { return {m_grey, m_width, m_height, ZXing::ImageFormat::Lum}; }

private:
	int m_width = 0;
	int m_height = 0;
	std::unique_ptr<uint8_t[]> m_luminances; ///< the grey image when this object made it
	const uint8_t* m_grey = nullptr;         ///< the grey image read, owned or not
};

} // namespace vestrel
