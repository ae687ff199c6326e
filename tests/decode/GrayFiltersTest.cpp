// The thorough stage's filters: shading evened out to white paper with its marks kept dark, flat paper left as
// it is by sharpening, and pictures narrower than the filters' boxes read without a fault.

#include "decode/GrayFilters.h"
#include "decode/GrayScale.h"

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

// The filters as first written: a division per pixel, over boxes summed pixel by pixel.
std::vector<uint8_t> ReferenceBoxMean(const std::vector<uint8_t>& grey, std::size_t w, std::size_t h, std::size_t r)
{
	std::vector<uint8_t> mean(w * h);
	for (std::size_t y = 0; y < h; ++y)
		for (std::size_t x = 0; x < w; ++x) {
			uint32_t sum = 0, count = 0;
			for (std::size_t v = (y > r ? y - r : 0); v < std::min(h, y + r + 1); ++v)
				for (std::size_t u = (x > r ? x - r : 0); u < std::min(w, x + r + 1); ++u, ++count)
					sum += grey[v * w + u];
			mean[y * w + x] = uint8_t((sum + count / 2) / count);
		}
	return mean;
}

TEST(GrayFilters, AsOnePixelAtATimeWithIntegerDivisions)
{
	// Sizes about the boxes (11 pixels for sharpening, 17 for the smallest flattening box), and a picture whose
	// flattening box is wider than 17.
	uint32_t state = 11;
	for (const auto& [w, h] : std::vector<std::pair<uint32_t, uint32_t>>{{5, 7}, {12, 11}, {40, 23}, {333, 290}}) {
		std::vector<uint8_t> grey(std::size_t{w} * h);
		for (std::size_t i = 0; i < grey.size(); ++i) {
			state = state * 1664525u + 1013904223u;
			// Noise over a ramp, with black and white pixels.
			grey[i] = uint8_t(std::clamp(int(i % w) * 255 / int(w) + int(state >> 26) - 32, 0, 255));
		}
		const std::vector<uint8_t> sharpMean = ReferenceBoxMean(grey, w, h, 5);
		std::vector<uint8_t> sharp(grey.size()), flat(grey.size());
		const std::vector<uint8_t> flatMean =
			ReferenceBoxMean(grey, w, h, std::clamp<std::size_t>(std::min(w, h) / 16, 8, 64));
		for (std::size_t i = 0; i < grey.size(); ++i) {
			sharp[i] = uint8_t(std::clamp(grey[i] + 3 * (grey[i] - sharpMean[i]), 0, 255));
			flat[i] = uint8_t(std::min<uint32_t>(255, uint32_t(grey[i]) * 255 / std::max<uint32_t>(flatMean[i], 1)));
		}
		EXPECT_EQ(vestrel::SharpenedGray({grey.data(), w, h}), sharp) << w << "x" << h;
		EXPECT_EQ(vestrel::FlattenedGray({grey.data(), w, h}), flat) << w << "x" << h;
	}
}

// The thorough stage's doubling as first written, pixel by pixel, the last row and column their own neighbours.
TEST(GrayFilters, DoublingAsPixelByPixel)
{
	uint32_t state = 3;
	for (const auto& size : std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {1, 4}, {5, 1}, {2, 2}, {37, 19}}) {
		const uint32_t w = size.first, h = size.second;
		std::vector<uint8_t> grey(std::size_t{w} * h);
		for (uint8_t& g : grey) {
			state = state * 1664525u + 1013904223u;
			g = uint8_t(state >> 24);
		}
		std::vector<uint8_t> expected(grey.size() * 4);
		const auto at = [&](std::size_t x, std::size_t y) {
			return grey[std::min<std::size_t>(y, h - 1) * w + std::min<std::size_t>(x, w - 1)];
		};
		for (std::size_t y = 0; y < h; ++y)
			for (std::size_t x = 0; x < w; ++x) {
				uint8_t* top = expected.data() + 2 * y * 2 * w + 2 * x;
				uint8_t* bottom = top + 2 * w;
				top[0] = at(x, y);
				top[1] = uint8_t((at(x, y) + at(x + 1, y) + 1) / 2);
				bottom[0] = uint8_t((at(x, y) + at(x, y + 1) + 1) / 2);
				bottom[1] = uint8_t((at(x, y) + at(x + 1, y) + at(x, y + 1) + at(x + 1, y + 1) + 2) / 4);
			}
		EXPECT_EQ(vestrel::DoubledGray({grey.data(), w, h}), expected) << w << "x" << h;
	}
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
