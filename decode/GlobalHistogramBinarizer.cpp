#include "GlobalHistogramBinarizer.h"

#include "PixelLoop.h"

#include "platform/HugePages.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vestrel {

namespace {

// One byte per pixel: a plain compare per pixel that vectorises.
VESTREL_PIXEL_LOOP void ThresholdRow(const uint8_t* __restrict grey, uint8_t* __restrict bits, int width,
									 int blackPoint, uint8_t black)
{
	for (int x = 0; x < width; ++x)
		bits[x] = grey[x] < blackPoint ? black : 0;
}

} // namespace

LuminanceHistogram SampleHistogram(const RGBLuminanceSource& source)
{
	LuminanceHistogram buckets{};
	const int width = source.width();
	const int height = source.height();
	const auto grey = source.luminances();
	const int left = width / 5;
	const int right = int(int64_t(width) * 4 / 5);
	for (int k = 1; k < 5; ++k) {
		const int y = int(int64_t(height) * k / 5);
		if (y >= height)
			continue;
		const uint8_t* row = grey.data() + std::size_t(y) * std::size_t(width);
		for (int x = left; x < right; ++x)
			++buckets[row[x] >> kLuminanceShift];
	}
	return buckets;
}

std::optional<int> FindBlackPoint(const LuminanceHistogram& buckets)
{
	int firstPeak = 0;
	int64_t firstPeakSize = 0;
	for (int x = 0; x < kLuminanceBuckets; ++x) {
		if (buckets[x] > firstPeakSize) {
			firstPeak = x;
			firstPeakSize = buckets[x];
		}
	}
	const int64_t maxBucketCount = firstPeakSize;

	// The second peak is the bucket that is both full and far from the first.
	int secondPeak = 0;
	int64_t secondPeakScore = 0;
	for (int x = 0; x < kLuminanceBuckets; ++x) {
		const int64_t distance = x - firstPeak;
		const int64_t score = buckets[x] * distance * distance;
		if (score > secondPeakScore) {
			secondPeak = x;
			secondPeakScore = score;
		}
	}
	if (firstPeak > secondPeak)
		std::swap(firstPeak, secondPeak);
	if (secondPeak - firstPeak <= kLuminanceBuckets / 16)
		return std::nullopt;

	// The valley: far from the white peak, near the black one, and empty.
	int bestValley = secondPeak - 1;
	int64_t bestValleyScore = -1;
	for (int x = secondPeak - 1; x > firstPeak; --x) {
		const int64_t fromFirst = x - firstPeak;
		const int64_t score = fromFirst * fromFirst * (secondPeak - x) * (maxBucketCount - buckets[x]);
		if (score > bestValleyScore) {
			bestValley = x;
			bestValleyScore = score;
		}
	}
	return bestValley << kLuminanceShift;
}

int EstimateBlackPoint(const LuminanceHistogram& buckets)
{
	if (const std::optional<int> blackPoint = FindBlackPoint(buckets))
		return *blackPoint;
	throw std::runtime_error("Too little dynamic range in luminance");
}

ZXing::BitMatrix GlobalHistogramBlackMatrix(const RGBLuminanceSource& source)
{
	return GlobalHistogramBlackMatrix(source, EstimateBlackPoint(SampleHistogram(source)));
}

ZXing::BitMatrix GlobalHistogramBlackMatrix(const RGBLuminanceSource& source, int blackPoint)
{
	const int width = source.width();
	const int height = source.height();
	// The matrix clears its storage as it is made, a fault per fresh page.
	const BackNextBlock backed(std::size_t(width) * std::size_t(height));
	ZXing::BitMatrix matrix(width, height);
	const uint8_t* grey = source.luminances().data();
	for (int y = 0; y < height; ++y, grey += width) {
#ifdef ZX_FAST_BIT_STORAGE
		ThresholdRow(grey, matrix.row(y).begin(), width, blackPoint, 0xff);
#else
		for (int x = 0; x < width; ++x)
			if (grey[x] < blackPoint)
				matrix.set(x, y);
#endif
	}
	return matrix;
}

bool GlobalHistogramBlackBytes(const RGBLuminanceSource& source, uint8_t* out, uint8_t black)
{
	const std::optional<int> blackPoint = FindBlackPoint(SampleHistogram(source));
	if (!blackPoint)
		return false;
	const auto grey = source.luminances();
	// Every byte is written from here on; a picture too flat for a black point never reaches here.
	PopulatePages(out, grey.size());
	ThresholdRow(grey.data(), out, int(grey.size()), *blackPoint, black);
	return true;
}

} // namespace vestrel
