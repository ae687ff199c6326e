#include "HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace vestrel {

void AdviseHugePages(void* data, std::size_t size)
{
	const auto start = reinterpret_cast<std::uintptr_t>(data);
	const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
	const std::uintptr_t last = (start + size) / kHugePage * kHugePage;
	if (data && last > first)
		madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void PopulatePages(void* data, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
	constexpr std::size_t kLeast = std::size_t{256} << 10, kMost = std::size_t{256} << 20, kPage = 4096;
	if (!data || size < kLeast || size > kMost)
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

} // namespace vestrel
