#pragma once
// Owned, uninitialised pixel storage: large pictures and grey images are written once right after they are
// made, so clearing them first would only cost time and page faults.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace vestrel::kit {

/// Frees a pixel block, or keeps one below a huge page for this thread's next buffer (see PixelBuffer.cpp).
struct PixelBlockFree
{
	std::size_t capacity = 0;
	void operator()(uint8_t* p) const;
};

/// A byte array of a fixed size, not cleared; buffers of 2 MiB and more are aligned to and ask the kernel
/// for huge pages, so that touching them costs one fault per 2 MiB instead of one per 4 KiB.
class PixelBuffer
{
public:
	PixelBuffer() = default;
	/// Throws std::bad_alloc when memory is short.
	explicit PixelBuffer(std::size_t size);
	PixelBuffer(PixelBuffer&& other) noexcept;
	PixelBuffer& operator=(PixelBuffer&& other) noexcept;

	uint8_t* data() { return m_data.get(); }
	const uint8_t* data() const { return m_data.get(); }
	std::size_t size() const { return m_size; }
	bool empty() const { return m_size == 0; }

	/// At least `size` bytes, keeping the present storage when it is large enough (contents undefined).
	void reserve(std::size_t size);
	/// The first size() bytes moved into storage of about that size when they fill less than half of theirs: a
	/// plane made inside a larger one stops holding the rest.
	void shrink_to_fit();

private:
	std::unique_ptr<uint8_t[], PixelBlockFree> m_data;
	std::size_t m_size = 0;
	std::size_t m_capacity = 0;
};

/// Frees the blocks this thread keeps for its next buffers: before a long stage whose buffers are of other sizes,
/// the kept ones would only add to the peak memory.
void ReleaseSpareBlocks();

} // namespace vestrel::kit
