// Each attempt's image says which of the loaded picture's pixels it shows: a dark square found in any attempt's
// image is put back where it lies in the loaded picture (row 0 at the top), although the resamplings scale rows
// stored bottom-up.

#include "decode/AttemptGrays.h"
#include "decode/GrayScale.h"
#include "decode/ThoroughStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kWidth = 200, kHeight = 150;
constexpr uint32_t kLeft = 61, kTop = 37, kSide = 13;
// The square's middle pixel, in pixel indexes of the loaded picture.
constexpr double kMiddleX = kLeft + (kSide - 1) / 2.0, kMiddleY = kTop + (kSide - 1) / 2.0;

/// White, with a black square at (kLeft, kTop) seen from the top.
vestrel::kit::Picture Square()
{
	vestrel::kit::Picture picture = vestrel::kit::Picture::Create(kWidth, kHeight);
	for (uint32_t y = 0; y < kHeight; ++y)
		for (uint32_t x = 0; x < kWidth; ++x) {
			const bool dark = x >= kLeft && x < kLeft + kSide && y >= kTop && y < kTop + kSide;
			const uint8_t level = dark ? 0 : 255;
			picture.setPixel(x, kHeight - 1 - y, {level, level, level}); // stored rows run bottom-up
		}
	return picture;
}

/// The middle of the dark in a grey image, weighted by how dark each pixel is.
std::pair<double, double> DarkMiddle(vestrel::GrayImage grey)
{
	double sum = 0, x = 0, y = 0;
	for (uint32_t row = 0; row < grey.height; ++row)
		for (uint32_t column = 0; column < grey.width; ++column) {
			const double dark = 255 - grey.data[std::size_t{row} * grey.width + column];
			sum += dark, x += dark * column, y += dark * row;
		}
	return {x / sum, y / sum};
}

void ExpectBack(vestrel::GrayImage grey, const vestrel::ImageSampling& sampling, double tolerance)
{
	const auto [x, y] = DarkMiddle(grey);
	EXPECT_NEAR(sampling.x.IndexAt(x), kMiddleX, tolerance);
	EXPECT_NEAR(sampling.y.IndexAt(y), kMiddleY, tolerance);
}

TEST(AttemptSampling, TheFiveAttemptsPutTheirPixelsBack)
{
	vestrel::AttemptGrays grays(Square(), false);
	for (int attempt = 0; attempt < vestrel::kStillAttempts; ++attempt) {
		SCOPED_TRACE(attempt);
		const vestrel::GrayImage grey = grays.For(attempt);
		const vestrel::ImageSampling sampling = grays.Sampling(attempt);
		// Enlarged or as loaded, exactly; reduced to the nearest pixel, within half a pixel of the image.
		const double scale = sampling.x.scale;
		ExpectBack(grey, sampling, scale <= 1 ? 0.05 : scale / 2);
	}
}

TEST(AttemptSampling, TheThoroughScalesPutTheirPixelsBack)
{
	vestrel::AttemptGrays grays(Square(), false);
	const vestrel::GrayImage loaded = grays.For(1);
	std::vector<uint8_t> doubled = vestrel::DoubledGray(loaded);
	ExpectBack({doubled.data(), kWidth * 2, kHeight * 2}, vestrel::ThoroughSampling(2), 0.05);
	std::vector<uint8_t> halved = vestrel::HalvedGray(loaded);
	ExpectBack({halved.data(), kWidth / 2, kHeight / 2}, vestrel::ThoroughSampling(0.5), 0.05);
	ExpectBack(loaded, vestrel::ThoroughSampling(1), 0.05);
}

// The doubled image let go during its attempt: the later attempts get the same images, and the doubled attempt's
// points still map back, whether the loaded grey image then lies in a mapped block or a small one.
TEST(AttemptGrays, LettingTheDoubledImageGoKeepsTheLaterAttempts)
{
	for (const auto& [w, h] : std::vector<std::pair<uint32_t, uint32_t>>{{1600, 1400}, {300, 200}}) {
		const auto noise = [w = w, h = h] {
			vestrel::kit::Picture picture = vestrel::kit::Picture::Create(w, h);
			uint32_t state = 5;
			for (uint32_t y = 0; y < h; ++y)
				for (uint32_t x = 0; x < w; ++x) {
					state = state * 1664525u + 1013904223u;
					picture.setPixel(x, y, {uint8_t(state >> 24), uint8_t(state >> 16), uint8_t(state >> 8)});
				}
			return picture;
		};
		vestrel::AttemptGrays kept(noise(), false), letGo(noise(), false);
		kept.For(0);
		const vestrel::GrayImage doubled = letGo.For(0);
		ASSERT_TRUE(letGo.Doubled());
		ASSERT_EQ(doubled.width, 2 * w);
		letGo.ReleaseDoubled();
		const vestrel::MarkedPoint corner{float(2 * w - 1), float(2 * h - 1)};
		EXPECT_EQ(letGo.ToLoaded(corner).x, kept.ToLoaded(corner).x);
		EXPECT_EQ(letGo.ToLoaded(corner).y, kept.ToLoaded(corner).y);
		for (int attempt = 1; attempt < vestrel::kStillAttempts; ++attempt) {
			const vestrel::GrayImage a = kept.For(attempt), b = letGo.For(attempt);
			ASSERT_EQ(a.width, b.width) << attempt;
			ASSERT_EQ(a.height, b.height) << attempt;
			EXPECT_TRUE(std::equal(a.data, a.data + std::size_t{a.width} * a.height, b.data))
				<< w << " attempt " << attempt;
		}
	}
}

} // namespace
