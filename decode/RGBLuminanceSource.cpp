#include "RGBLuminanceSource.h"

#include "Luminance.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace vestrel {

RGBLuminanceSource::RGBLuminanceSource(const kit::Picture& picture)
{
	if (picture.empty() || picture.height() == 0)
		return;
	// The reader library indexes with int; larger pictures cannot be handed to it.
	const std::size_t size = std::size_t{picture.width()} * picture.height();
	if (picture.width() > INT_MAX || picture.height() > INT_MAX || size > std::size_t{INT_MAX})
		throw std::length_error("Picture too large for the reader library");
	m_luminances = std::make_unique_for_overwrite<uint8_t[]>(size);
	FillGray(picture, {m_luminances.get(), size});
	m_width = int(picture.width());
	m_height = int(picture.height());
}

uint8_t* RGBLuminanceSource::row(int y, uint8_t* row) const
{
	if (!m_luminances || !row || y < 0 || y >= m_height)
		return nullptr;
	const uint8_t* source = m_luminances.get() + std::size_t(y) * std::size_t(m_width);
	std::copy_n(source, m_width, row);
	return row;
}

std::unique_ptr<uint8_t[]> RGBLuminanceSource::row(int y) const
{
	if (!m_luminances || y < 0 || y >= m_height)
		return nullptr;
	auto copy = std::make_unique_for_overwrite<uint8_t[]>(std::size_t(m_width));
	row(y, copy.get());
	return copy;
}

std::unique_ptr<uint8_t[]> RGBLuminanceSource::matrix() const
{
	if (!m_luminances)
		return nullptr;
	const auto grey = luminances();
	auto copy = std::make_unique_for_overwrite<uint8_t[]>(grey.size());
	std::copy(grey.begin(), grey.end(), copy.get());
	return copy;
}

void RGBLuminanceSource::crop(int, int, int, int) const
{
	throw std::runtime_error("This luminance source does not support cropping.");
}

void RGBLuminanceSource::rotateCounterClockwise() const
{
	throw std::runtime_error("This luminance source does not support rotation.");
}

} // namespace vestrel
