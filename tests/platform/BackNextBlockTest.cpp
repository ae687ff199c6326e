#include "platform/HugePages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sys/mman.h>
#include <vector>

namespace {

/// How many of the whole pages inside [data, data + size) are resident.
std::size_t ResidentPages(const void* data, std::size_t size)
{
	const auto start = reinterpret_cast<std::uintptr_t>(data);
	const std::uintptr_t first = (start + 4095) / 4096 * 4096, last = (start + size) / 4096 * 4096;
	std::vector<unsigned char> resident((last - first) / 4096);
	if (mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0)
		return 0;
	return std::size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

std::size_t WholePages(const void* data, std::size_t size)
{
	const auto start = reinterpret_cast<std::uintptr_t>(data);
	return ((start + size) / 4096 * 4096 - (start + 4095) / 4096 * 4096) / 4096;
}

} // namespace

// The program's operator new backs the one announced block before anyone writes it, and only that one: a second
// block of the same size made under the same announcement is left to fault in as it is written.
TEST(BackNextBlock, OperatorNewBacksTheAnnouncedBlockOnce)
{
	for (const std::size_t size : {std::size_t{300'000}, std::size_t{2304} * 1728, std::size_t{5} << 20}) {
		const vestrel::BackNextBlock backed(size);
		const auto announced = std::make_unique_for_overwrite<unsigned char[]>(size);
		const auto next = std::make_unique_for_overwrite<unsigned char[]>(size);
		EXPECT_EQ(ResidentPages(announced.get(), size), WholePages(announced.get(), size)) << size;
		EXPECT_LT(ResidentPages(next.get(), size), WholePages(next.get(), size)) << size;
	}
}

// A block of another size leaves the announcement waiting; the announcement ends with its scope.
TEST(BackNextBlock, OnlyTheAnnouncedSizeAndScope)
{
	constexpr std::size_t size = 1 << 20;
	std::unique_ptr<unsigned char[]> other, later;
	{
		const vestrel::BackNextBlock backed(size);
		other = std::make_unique_for_overwrite<unsigned char[]>(size + 4096);
		EXPECT_LT(ResidentPages(other.get(), size + 4096), WholePages(other.get(), size + 4096));
	}
	later = std::make_unique_for_overwrite<unsigned char[]>(size);
	EXPECT_LT(ResidentPages(later.get(), size), WholePages(later.get(), size));
}
