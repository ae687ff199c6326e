/*
 * Holds a grey image for the reader, either computed from a colour picture into its own memory or
 * borrowed from the caller, with the same size check on both paths.
 */
#include "RGBLuminanceSource.h"

#include "Luminance.h"

#include <climits>
#include <stdexcept>

namespace vestrel {

namespace {

// The reader library indexes with int; larger pictures cannot be handed to it.
std::size_t CheckedSize(uint32_t width, uint32_t height)
{
	const std::size_t size = std::size_t{width} * height;
	// Sides that fit can still fail together: 50000 × 50000 is 2.5 billion, above INT_MAX.
	if (width > INT_MAX || height > INT_MAX || size > std::size_t{INT_MAX})
		throw std::length_error("Picture too large for the reader library");
	return size;
}

} // namespace

RGBLuminanceSource::RGBLuminanceSource(const kit::Picture& picture)
{
	if (picture.empty() || picture.height() == 0)
		return;
	const std::size_t size = CheckedSize(picture.width(), picture.height());
	m_luminances = std::make_unique_for_overwrite<uint8_t[]>(size);
	FillGray(picture, {m_luminances.get(), size});
	m_grey = m_luminances.get();
	m_width = int(picture.width());
	m_height = int(picture.height());
}

RGBLuminanceSource::RGBLuminanceSource(GrayImage grey)
{
	if (!grey.data || grey.width == 0 || grey.height == 0)
		return;
	// Called only for its exception; the size itself is not needed.
	CheckedSize(grey.width, grey.height);
	m_grey = grey.data;
	m_width = int(grey.width);
	m_height = int(grey.height);
}

} // namespace vestrel
