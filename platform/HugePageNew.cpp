// The program's operator new and delete: the standard behaviour on malloc and free, except that a block of
// 4 MiB and more asks the kernel for huge pages before anyone touches it. The still attempts make and drop
// picture-sized blocks one after another, the reader library's black matrices among them; on 4 KiB pages
// every fresh block costs one fault per page, which on a large picture outweighs the decoding itself. Only a
// block announced by BackNextBlock is backed at once: a vector reserved for a whole file may see only its head
// read.
// Linked into the programs (never into a library), so that it stands for every allocation in the process.

#include "HugePages.h"

#include <cstdlib>
#include <new>

namespace {

using vestrel::kHugePage;
constexpr std::size_t kLargeBlock = 2 * kHugePage;

/// A large block starts on a huge page, so that only its last, partly used one falls back to small pages;
/// the size is not rounded up, which would make the last huge page resident whole.
void* TryAllocate(std::size_t size) noexcept
{
	if (size < kLargeBlock)
		return std::malloc(size ? size : 1);
	void* p = nullptr;
	if (posix_memalign(&p, kHugePage, size) != 0)
		return nullptr;
	vestrel::AdviseHugePages(p, size);
	return p;
}

void* TryAllocateAndBack(std::size_t size) noexcept
{
	void* p = TryAllocate(size);
	// Only large blocks ask: a thread-local look on every small one would cost more than it could save.
	if (p && size >= vestrel::kLeastBackedBlock && vestrel::TakeBlockToBack(size))
		vestrel::PopulatePages(p, size);
	return p;
}

void* Allocate(std::size_t size)
{
	for (;;) {
		if (void* p = TryAllocateAndBack(size))
			return p;
		const std::new_handler handler = std::get_new_handler();
		if (!handler)
			throw std::bad_alloc();
		handler();
	}
}

void* AllocateOrNull(std::size_t size) noexcept
{
	try {
		return Allocate(size);
	} catch (...) {
		return nullptr;
	}
}

} // namespace

void* operator new(std::size_t size)
{
	return Allocate(size);
}

void* operator new[](std::size_t size)
{
	return Allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	return AllocateOrNull(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	return AllocateOrNull(size);
}

void operator delete(void* p) noexcept
{
	std::free(p);
}

void operator delete[](void* p) noexcept
{
	std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
	std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
	std::free(p);
}
