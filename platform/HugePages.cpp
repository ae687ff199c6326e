/*
 * Gives the kernel madvise hints about the whole pages inside a block, and holds one waiting size
 * per thread. BackNextBlock stores that size, and TakeBlockToBack clears it on an exact match. The
 * destructor clears it if no allocation took it.
 */
#include "HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace vestrel {

namespace {

thread_local std::size_t t_blockToBack = 0;

} // namespace

void AdviseHugePages(void* data, std::size_t size)
{
	const auto start = reinterpret_cast<std::uintptr_t>(data);
	// The start rounds up and the end down: 5 MiB from address 1 MiB leaves 2 to 6 MiB.
	const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
	const std::uintptr_t last = (start + size) / kHugePage * kHugePage;
	if (data && last > first)
		madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void PopulatePages(void* data, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
	constexpr std::size_t kMost = std::size_t{256} << 20, kPage = 4096;
	if (!data || size < kLeastBackedBlock || size > kMost)
		return;
	const auto start = reinterpret_cast<std::uintptr_t>(data);
	const std::uintptr_t first = (start + kPage - 1) / kPage * kPage;
	const std::uintptr_t last = (start + size) / kPage * kPage;
	if (last > first)
		madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
	(void)data;
	(void)size;
#endif
}

BackNextBlock::BackNextBlock(std::size_t size) noexcept
{
	// One slot, not a stack: a nested object replaces the outer one's size.
	t_blockToBack = size;
}

BackNextBlock::~BackNextBlock()
{
	t_blockToBack = 0;
}

bool TakeBlockToBack(std::size_t size) noexcept
{
	if (t_blockToBack != size)
		return false;
	t_blockToBack = 0;
	return true;
}

} // namespace vestrel
