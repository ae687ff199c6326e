#include "decode/GlobalHistogramBinarizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <stdexcept>

using vestrel::EstimateBlackPoint;
using vestrel::LuminanceHistogram;

namespace {

LuminanceHistogram Histogram(std::initializer_list<std::pair<int, int64_t>> counts)
{
	LuminanceHistogram buckets{};
	for (const auto& [bucket, count] : counts)
		buckets[std::size_t(bucket)] = count;
	return buckets;
}

std::string ErrorOf(const LuminanceHistogram& buckets)
{
	try {
		EstimateBlackPoint(buckets);
	} catch (const std::runtime_error& e) {
		return e.what();
	}
	return "no error";
}

} // namespace

TEST(EstimateBlackPoint, ValleyBetweenTwoPeaks)
{
	const struct
	{
		const char* why;
		LuminanceHistogram histogram;
		int blackPoint;
	} cases[] = {
		// The valley score (x − 4)² (28 − x)(100 − count) is largest at bucket 20, where 256 · 8 · 100 beats
		// bucket 21's 289 · 7 · 100 and bucket 19's 225 · 9 · 99.
		{"peaks at 4 (dark) and 28 (light)", Histogram({{4, 60}, {28, 100}, {19, 1}}), 20 * 8},
		{"an almost full bucket 20 moves the valley to the next best bucket, 19",
		 Histogram({{4, 60}, {28, 100}, {20, 99}}), 19 * 8},
		// Bucket 10 holds more pixels than bucket 30, but 30 lies much farther from the fullest bucket 0.
		{"the second peak weighs count by distance: peaks 0 and 30 (with 0 and 10 the valley would be 7)",
		 Histogram({{0, 100}, {10, 20}, {30, 5}}), 20 * 8},
		// Taking 24 would have made bucket 0 the second peak (valley 16).
		{"8 and 24 tie as fullest: the lowest, 8, is the first peak and 24 the second",
		 Histogram({{8, 50}, {24, 50}, {0, 40}}), 19 * 8},
	};
	for (const auto& c : cases)
		EXPECT_EQ(EstimateBlackPoint(c.histogram), c.blackPoint) << c.why;
}

TEST(EstimateBlackPoint, PeaksTooCloseFail)
{
	EXPECT_EQ(ErrorOf(Histogram({{10, 50}, {12, 40}})), "Too little dynamic range in luminance");
	EXPECT_EQ(ErrorOf(Histogram({{2, 50}})), "Too little dynamic range in luminance");
	EXPECT_EQ(ErrorOf(LuminanceHistogram{}), "Too little dynamic range in luminance");
	EXPECT_EQ(ErrorOf(Histogram({{10, 50}, {13, 40}})), "no error");
	// A single light bucket still has bucket 0 as its second peak, far enough away.
	EXPECT_EQ(ErrorOf(Histogram({{31, 50}})), "no error");
}

TEST(GlobalHistogramBlackMatrix, PixelsBelowTheBlackPointAreSet)
{
	// Left half black, right half white, column 7 mid grey. Sampled: rows 2, 4, 6, 8, columns 2 to 7,
	// so buckets 0: 12, 16: 4, 31: 8; the valley is 21 and the black point 168, below which the grey
	// column falls.
	vestrel::kit::Picture picture = vestrel::kit::Picture::Create(10, 10);
	for (uint32_t y = 0; y < 10; ++y)
		for (uint32_t x = 5; x < 10; ++x)
			picture.setPixel(x, y, {255, 255, 255});
	for (uint32_t y = 0; y < 10; ++y)
		picture.setPixel(7, y, {128, 128, 128});
	const vestrel::RGBLuminanceSource source(picture);
	EXPECT_EQ(EstimateBlackPoint(vestrel::SampleHistogram(source)), 168);
	const ZXing::BitMatrix matrix = vestrel::GlobalHistogramBlackMatrix(source);
	ASSERT_EQ(matrix.width(), 10);
	ASSERT_EQ(matrix.height(), 10);
	for (int y = 0; y < 10; ++y)
		for (int x = 0; x < 10; ++x)
			EXPECT_EQ(matrix.get(x, y), x < 5 || x == 7) << x << "," << y;
}

TEST(GlobalHistogramBlackBytes, SameBinarisationAsTheMatrixOneBytePerPixel)
{
	// A noisy ramp with an odd width, so that rows do not line up with any vector width.
	vestrel::kit::Picture picture = vestrel::kit::Picture::Create(37, 23);
	uint32_t state = 7;
	for (uint32_t y = 0; y < 23; ++y)
		for (uint32_t x = 0; x < 37; ++x) {
			state = state * 1664525u + 1013904223u;
			const auto v = uint8_t(std::min<uint32_t>(255, x * 7 + (state >> 27)));
			picture.setPixel(x, y, {v, uint8_t(255 - v), uint8_t(v / 2)});
		}
	const vestrel::RGBLuminanceSource source(picture);
	const ZXing::BitMatrix matrix = vestrel::GlobalHistogramBlackMatrix(source);
	std::vector<uint8_t> bytes(37 * 23, 9);
	ASSERT_TRUE(vestrel::GlobalHistogramBlackBytes(source, bytes.data(), 1));
	int black = 0;
	for (int y = 0; y < 23; ++y)
		for (int x = 0; x < 37; ++x) {
			EXPECT_EQ(bytes[std::size_t(y * 37 + x)], matrix.get(x, y) ? 1 : 0) << x << "," << y;
			black += matrix.get(x, y);
		}
	EXPECT_GT(black, 0);
	EXPECT_LT(black, 37 * 23);
}

TEST(GlobalHistogramBlackMatrix, SamplesOnlyTheMiddleOfFourRows)
{
	// Light pixels outside the sample (rows 4, 8, 12, 16; columns 4 to 15) count for nothing.
	vestrel::kit::Picture picture = vestrel::kit::Picture::Create(20, 20);
	for (uint32_t x = 0; x < 20; ++x)
		picture.setPixel(x, 0, {255, 255, 255});
	for (uint32_t y = 0; y < 20; ++y)
		picture.setPixel(1, y, {255, 255, 255});
	picture.setPixel(10, 5, {255, 255, 255});
	EXPECT_THROW(vestrel::GlobalHistogramBlackMatrix(vestrel::RGBLuminanceSource(picture)), std::runtime_error);

	picture.setPixel(10, 4, {255, 255, 255});
	EXPECT_NO_THROW(vestrel::GlobalHistogramBlackMatrix(vestrel::RGBLuminanceSource(picture)));
}

TEST(GlobalHistogramBlackMatrix, DarkBlankAndEmptyPicturesFail)
{
	const vestrel::kit::Picture black = vestrel::kit::Picture::Create(50, 40);
	const vestrel::kit::Picture empty;
	for (const vestrel::kit::Picture* picture : {&black, &empty}) {
		const vestrel::RGBLuminanceSource source(*picture);
		try {
			vestrel::GlobalHistogramBlackMatrix(source);
			ADD_FAILURE() << "no error";
		} catch (const std::runtime_error& e) {
			EXPECT_STREQ(e.what(), "Too little dynamic range in luminance");
		}
		// The byte form says no instead, and leaves the buffer as it was.
		std::vector<uint8_t> bytes(std::size_t{picture->width()} * picture->height() + 1, 9);
		EXPECT_FALSE(vestrel::GlobalHistogramBlackBytes(source, bytes.data(), 1));
		EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 9), std::ptrdiff_t(bytes.size()));
	}
}

TEST(GlobalHistogramBlackMatrix, LightBlankPictureIsAllWhite)
{
	// Bucket 0 stands as second peak for a single light bucket, so the range check passes and every
	// pixel comes out white; the reader library then finds nothing.
	vestrel::kit::Picture white = vestrel::kit::Picture::Create(50, 40);
	for (uint32_t y = 0; y < 40; ++y)
		for (uint32_t x = 0; x < 50; ++x)
			white.setPixel(x, y, {255, 255, 255});
	const ZXing::BitMatrix matrix = vestrel::GlobalHistogramBlackMatrix(vestrel::RGBLuminanceSource(white));
	int left = 0, top = 0, width = 0, height = 0;
	EXPECT_FALSE(matrix.findBoundingBox(left, top, width, height));
}
