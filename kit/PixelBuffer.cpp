#include "PixelBuffer.h"

#include "platform/HugePages.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace vestrel::kit {

using vestrel::AdviseHugePages;
using vestrel::kHugePage;

void PixelBuffer::Free::operator()(uint8_t* p) const
{
	std::free(p);
}

PixelBuffer::PixelBuffer(std::size_t size)
{
	reserve(size);
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
	: m_data(std::move(other.m_data)), m_size(std::exchange(other.m_size, 0)),
	  m_capacity(std::exchange(other.m_capacity, 0))
{
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept
{
	m_data = std::move(other.m_data);
	m_size = std::exchange(other.m_size, 0);
	m_capacity = std::exchange(other.m_capacity, 0);
	return *this;
}

void PixelBuffer::reserve(std::size_t size)
{
	if (size <= m_capacity) {
		m_size = size;
		return;
	}
	m_data.reset();
	m_size = m_capacity = 0;
	void* p = nullptr;
	std::size_t capacity = size;
	if (size >= kHugePage) {
		capacity = (size + kHugePage - 1) / kHugePage * kHugePage;
		p = std::aligned_alloc(kHugePage, capacity);
		if (p)
			madvise(p, capacity, MADV_HUGEPAGE);
	} else {
		p = std::malloc(size ? size : 1);
	}
	if (!p)
		throw std::bad_alloc();
	m_data.reset(static_cast<uint8_t*>(p));
	m_size = size;
	m_capacity = capacity;
}

} // namespace vestrel::kit
