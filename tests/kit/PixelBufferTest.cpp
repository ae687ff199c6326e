// Pixel storage on both of its paths: malloc below a huge page, its own mapping from a huge page up, where a
// block that is not whole pages or not unmapped whole would fault or leak.

#include "kit/PixelBuffer.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <cstddef>
#include <cstdint>
#include <numeric>

namespace {

using vestrel::kit::PixelBuffer;

constexpr std::size_t kHuge = std::size_t{2} << 20;

class PixelBufferSizes : public ::testing::TestWithParam<std::size_t>
{
};

void Fill(PixelBuffer& buffer)
{
	std::iota(buffer.data(), buffer.data() + buffer.size(), uint8_t{7});
}

bool HoldsFill(const PixelBuffer& buffer)
{
	for (std::size_t i = 0; i < buffer.size(); ++i)
		if (buffer.data()[i] != uint8_t(7 + i))
			return false;
	return true;
}

// Every byte of a fresh block can be written and read back, the first and last included.
TEST_P(PixelBufferSizes, EveryByteIsUsable)
{
	PixelBuffer buffer(GetParam());
	ASSERT_EQ(buffer.size(), GetParam());
	Fill(buffer);
	EXPECT_TRUE(HoldsFill(buffer));
}

// A plane made inside larger storage (the doubled grey shrunk in place) keeps its bytes in storage of its own
// size: a mapped one of a huge page and more where it lies, its tail pages unmapped; a smaller one in a new block.
TEST_P(PixelBufferSizes, ShrinkToFitKeepsTheBytes)
{
	PixelBuffer buffer(GetParam() * 4 + 1);
	buffer.reserve(GetParam());
	Fill(buffer);
	const uint8_t* before = buffer.data();
	buffer.shrink_to_fit();
	ASSERT_EQ(buffer.size(), GetParam());
	const std::size_t pages = (GetParam() + 4095) / 4096 * 4096;
	if (pages >= kHuge) {
		EXPECT_EQ(buffer.data(), before);
		unsigned char resident = 0;
		errno = 0;
		EXPECT_EQ(mincore(const_cast<uint8_t*>(before) + pages, 4096, &resident), -1);
		EXPECT_EQ(errno, ENOMEM) << "the page after the fitted block is still mapped";
	} else {
		EXPECT_NE(buffer.data(), before);
	}
	EXPECT_TRUE(HoldsFill(buffer));
	// Fitting again is a no-op.
	const uint8_t* fitted = buffer.data();
	buffer.shrink_to_fit();
	EXPECT_EQ(buffer.data(), fitted);
}

// A fresh block of a quarter megabyte and more is backed before anyone writes it: one call, not a fault a page.
TEST(PixelBuffer, FreshLargeBlocksAreResidentAtOnce)
{
	for (const std::size_t size : {std::size_t{300'000}, 3 * kHuge + 12'345}) {
		PixelBuffer buffer(size);
		const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
		const std::uintptr_t first = (start + 4095) / 4096 * 4096, last = (start + size) / 4096 * 4096;
		std::vector<unsigned char> resident((last - first) / 4096);
		ASSERT_EQ(mincore(reinterpret_cast<void*>(first), last - first, resident.data()), 0);
		EXPECT_TRUE(std::all_of(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; })) << size;
	}
}

// Growing past a huge page leaves malloc for a mapping and back, blocks given back to the thread's spares or
// unmapped on the way; a block taken from the spares holds as many bytes as asked.
TEST(PixelBuffer, GrowsAcrossTheHugePageLimitAndBack)
{
	PixelBuffer buffer;
	for (const std::size_t size : {std::size_t{1000}, kHuge - 1, kHuge, 3 * kHuge + 5, std::size_t{500'000}}) {
		PixelBuffer next(size);
		Fill(next);
		buffer = std::move(next);
		EXPECT_TRUE(HoldsFill(buffer)) << size;
	}
	vestrel::kit::ReleaseSpareBlocks();
	PixelBuffer again(900'000);
	Fill(again);
	EXPECT_TRUE(HoldsFill(again));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PixelBufferSizes,
						 ::testing::Values(std::size_t{1}, std::size_t{4095}, std::size_t{640 * 480}, kHuge - 1, kHuge,
										   kHuge + 1, std::size_t{2304} * 1728));

} // namespace
