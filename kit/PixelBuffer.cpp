#include "PixelBuffer.h"

#include "platform/HugePages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace vestrel::kit {

using vestrel::AdviseHugePages;
using vestrel::kHugePage;

namespace {

/// Blocks this thread let go, kept for its next buffers: a camera loop or a batch makes the same buffers for
/// every picture, and each block freed and asked for again costs its page faults anew (glibc gives the top of
/// the heap back to the kernel). Only blocks below a huge page: larger ones fault once per 2 MiB anyway.
class Spares
{
public:
	~Spares()
	{
		for (const Spare& s : m_slots)
			std::free(s.block);
		t_gone = true;
	}
	/// Whether the thread's spares are gone: buffers of thread-local objects destroyed later are freed at once.
	static bool Gone() { return t_gone; }
	/// A kept block of at least `size` bytes and not much more, with its capacity; null when none fits.
	std::pair<void*, std::size_t> Take(std::size_t size)
	{
		for (Spare& s : m_slots)
			if (s.block && s.capacity >= size && s.capacity / 2 <= size)
				return {std::exchange(s.block, nullptr), std::exchange(s.capacity, 0)};
		return {nullptr, 0};
	}
	void Clear()
	{
		for (Spare& s : m_slots)
			std::free(std::exchange(s, {}).block);
	}
	/// Keeps the block in place of the smallest one kept, freeing whichever is not kept.
	void Keep(void* block, std::size_t capacity)
	{
		Spare* smallest = &m_slots[0];
		for (Spare& s : m_slots)
			if (s.capacity < smallest->capacity)
				smallest = &s;
		if (smallest->capacity > capacity) {
			std::free(block);
			return;
		}
		std::free(smallest->block);
		*smallest = {block, capacity};
	}

private:
	struct Spare
	{
		void* block = nullptr;
		std::size_t capacity = 0;
	};
	std::array<Spare, 4> m_slots{};
	static thread_local bool t_gone;
};

thread_local bool Spares::t_gone = false;

thread_local Spares t_spares;

constexpr std::size_t kSmallPage = 4096;

// Blocks of a huge page and more are mapped directly rather than taken from malloc: unmapped when freed, their
// memory goes back at once. From malloc, freeing one raises its threshold for mapping to that size, and the
// later planes of the same size (the PDF417 stage's, the reader library's) then grow a heap that keeps its
// pages: a 1152 × 864 picture peaked at 16.8 MB instead of 13.
void* MapHugeBlock(std::size_t capacity)
{
	// Mapped a huge page longer and trimmed, so that the block starts on a huge page.
	const std::size_t mapped = capacity + kHugePage;
	void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	if (p == MAP_FAILED)
		return nullptr;
	const auto start = reinterpret_cast<std::uintptr_t>(p);
	const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
	if (aligned > start)
		munmap(p, aligned - start);
	if (const std::size_t tail = start + mapped - (aligned + capacity))
		munmap(reinterpret_cast<void*>(aligned + capacity), tail);
	madvise(reinterpret_cast<void*>(aligned), capacity, MADV_HUGEPAGE);
	return reinterpret_cast<void*>(aligned);
}

} // namespace

void PixelBlockFree::operator()(uint8_t* p) const
{
	if (capacity >= kHugePage)
		munmap(p, capacity);
	else if (capacity > 0 && !Spares::Gone())
		t_spares.Keep(p, capacity);
	else
		std::free(p);
}

void ReleaseSpareBlocks()
{
	if (!Spares::Gone())
		t_spares.Clear();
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
	bool kept = false;
	std::size_t capacity = size;
	if (size >= kHugePage) {
		// Whole small pages only: the last, partly used huge page stays on small pages instead of being resident
		// whole.
		capacity = (size + kSmallPage - 1) / kSmallPage * kSmallPage;
		p = MapHugeBlock(capacity);
	} else if (auto [spare, spareCapacity] = Spares::Gone() ? std::pair<void*, std::size_t>{} : t_spares.Take(size);
			   spare) {
		p = spare;
		capacity = spareCapacity;
		kept = true;
	} else {
		p = std::malloc(size ? size : 1);
	}
	if (!p)
		throw std::bad_alloc();
	// A block is about to be written whole; one kept from before has its pages already.
	if (!kept)
		PopulatePages(p, capacity);
	m_data = {static_cast<uint8_t*>(p), PixelBlockFree{capacity}};
	m_size = size;
	m_capacity = capacity;
}

void PixelBuffer::shrink_to_fit()
{
	if (m_capacity / 2 <= m_size)
		return;
	// A mapped block gives its tail pages back where it lies, without a copy beside it.
	if (const std::size_t pages = (m_size + kSmallPage - 1) / kSmallPage * kSmallPage;
		m_capacity >= kHugePage && pages >= kHugePage) {
		munmap(data() + pages, m_capacity - pages);
		m_data.get_deleter().capacity = pages;
		m_capacity = pages;
		return;
	}
	PixelBuffer fitted(m_size);
	std::copy_n(data(), m_size, fitted.data());
	*this = std::move(fitted);
}

} // namespace vestrel::kit
