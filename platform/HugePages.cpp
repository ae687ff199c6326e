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

} // namespace vestrel
