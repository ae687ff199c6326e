#pragma once
// The camera plug-in's frame buffer: an owned array that never changes size and is never copied.

#include <cstdint>
#include <memory>
#include <new>

namespace util {

/// An array of `m_nCount` elements owned for the life of the object; no array and count 0 when the size is 0
/// or memory ran out. The owner reads the two fields directly.
template <typename T>
class autoBuffer
{
public:
	explicit autoBuffer(uint32_t count)
	{
		if (count == 0)
			return;
		try {
			m_pBuffer = std::make_unique<T[]>(count);
			m_nCount = count;
		} catch (const std::bad_alloc&) {
		}
	}
	virtual ~autoBuffer() = default;
	autoBuffer(const autoBuffer&) = delete;
	autoBuffer& operator=(const autoBuffer&) = delete;

	std::unique_ptr<T[]> m_pBuffer;
	uint32_t m_nCount = 0;
};

} // namespace util
