// The thorough stage's filters: shading evened out to white paper with its marks kept dark, flat paper left as
// it is by sharpening, and pictures narrower than the filters' boxes read without a fault.

#include "decode/GrayFilters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using vestrel::GrayImage;

namespace {

TEST(GrayFilters, FlatteningTurnsShadedPaperWhiteAndKeepsItsMarksDark)
{
	// Paper lit from 40 on the left to 240 on the right, with a black bar (a fifth of the light) every 16 pixels.
	const uint32_t w = 400, h = 60;
	std::vector<uint8_t> grey(w * h);
	for (uint32_t y = 0; y < h; ++y)
		for (uint32_t x = 0; x < w; ++x) {
			const int light = 40 + int(200 * x / (w - 1));
			grey[y * w + x] = uint8_t(x % 16 < 4 ? light / 5 : light);
		}
	const std::vector<uint8_t> flat = vestrel::FlattenedGray({grey.data(), w, h});
	ASSERT_EQ(flat.size(), grey.size());
	// One threshold now parts bars from paper from the darkest end to the brightest.
	for (uint32_t x = 0; x < w; ++x)
		EXPECT_EQ(flat[30 * w + x] < 128, x % 16 < 4) << x;
}

TEST(GrayFilters, SharpeningLeavesFlatPaperAndSteepensAnEdge)
{
	const uint32_t w = 40, h = 20;
	std::vector<uint8_t> grey(w * h, 180);
	EXPECT_EQ(vestrel::SharpenedGray({grey.data(), w, h}), grey);
	for (uint32_t y = 0; y < h; ++y)
		for (uint32_t x = 0; x < w / 2; ++x)
			grey[y * w + x] = 60;
	const std::vector<uint8_t> sharp = vestrel::SharpenedGray({grey.data(), w, h});
	EXPECT_LT(sharp[10 * w + w / 2 - 1], 60);
	EXPECT_GT(sharp[10 * w + w / 2], 180);
}

TEST(GrayFilters, PicturesSmallerThanTheBoxes)
{
	for (const auto& [w, h] : std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {1, 30}, {30, 1}, {3, 2}, {0, 0}}) {
		std::vector<uint8_t> grey(std::size_t{w} * h, 100);
		EXPECT_EQ(vestrel::FlattenedGray({grey.data(), w, h}), std::vector<uint8_t>(grey.size(), 255)) << w << "x" << h;
		EXPECT_EQ(vestrel::SharpenedGray({grey.data(), w, h}), grey) << w << "x" << h;
	}
}

} // namespace
