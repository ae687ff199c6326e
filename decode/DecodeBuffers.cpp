#include "DecodeBuffers.h"

#include "kit/PixelBuffer.h"
#include "platform/HugePages.h"

namespace vestrel {

std::unique_ptr<unsigned char[]> DecodeBuffers::TakeImage(std::size_t size)
{
	if (!m_image || m_capacity < size) {
		m_image.reset();
		m_image = std::make_unique_for_overwrite<unsigned char[]>(size);
		m_capacity = size;
		AdviseHugePages(m_image.get(), size);
	}
	m_lent = m_capacity;
	m_capacity = 0;
	return std::move(m_image);
}

void DecodeBuffers::GiveBackImage(std::unique_ptr<unsigned char[]> image)
{
	if (!image)
		return;
	m_image = std::move(image);
	m_capacity = m_lent;
}

void DecodeBuffers::ReleaseLargeImage()
{
	constexpr std::size_t kLarge = std::size_t{8} << 20;
	if (m_capacity > kLarge) {
		m_image.reset();
		m_capacity = 0;
	}
}

} // namespace vestrel
