#include "BlackMatrix.h"

#include "GlobalHistogramBinarizer.h"
#include "LocalAverageBinarizer.h"
#include "RGBLuminanceSource.h"

#include "platform/HugePages.h"

#include <optional>

namespace vestrel {

std::shared_ptr<const ZXing::BitMatrix> MakeBlackMatrix(GrayImage grey, Binarisation binarisation)
{
	if (!grey.data || grey.width == 0 || grey.height == 0)
		return nullptr;
	if (binarisation == Binarisation::LocalAverage) {
		const LocalAverageThresholds thresholds(grey);
		// The library reads a picture too small for blocks by its global black point.
		if (!thresholds.empty()) {
			const BackNextBlock backed(std::size_t{grey.width} * grey.height);
			auto matrix = std::make_shared<ZXing::BitMatrix>(int(grey.width), int(grey.height));
#ifdef ZX_FAST_BIT_STORAGE
			// A byte per pixel, rows packed; the library's local average sets a black one to 1, not to the 0xff
			// of BitMatrix::set, and its readers take any byte but 0 for black.
			LocalAverageBlackBytes(grey, thresholds, matrix->row(0).begin(), 1);
#else
			for (uint32_t y = 0; y < grey.height; ++y)
				for (uint32_t x = 0; x < grey.width; ++x)
					if (LocalAverageBlack(grey, thresholds, x, y))
						matrix->set(int(x), int(y));
#endif
			return matrix;
		}
	}
	const RGBLuminanceSource source(grey);
	const std::optional<int> blackPoint = FindBlackPoint(SampleHistogram(source));
	if (!blackPoint)
		return nullptr;
	return std::make_shared<const ZXing::BitMatrix>(GlobalHistogramBlackMatrix(source, *blackPoint));
}

} // namespace vestrel
