#pragma once
// The thorough stage: what runs after the five attempts found nothing, an extension beyond the design that
// reads inverted, unevenly lit, blurred, turned and small symbols with the libraries already at hand.

#include "DecodeBuffers.h"
#include "DecodePicture.h"
#include "GrayImage.h"
#include "ImageSampling.h"
#include "ReaderChoices.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vestrel {

/// Above this many pixels the thorough stage reads the picture at half the size (see ThoroughStage.cpp).
inline constexpr uint64_t kThoroughHalvingPixels = 2'000'000;

/// How a thorough attempt reads its grey image.
enum class ThoroughReading {
	Local,       ///< the reader library: local-average binariser, rotation, harder search
	Pdf417Local, ///< our PDF417 stage on the local-average black matrix
	Chain,       ///< the design's chain (our PDF417 stage, then the reader library)
};

/// What is done to the grey image before it is read.
enum class ThoroughFilter {
	None,
	Inverted,  ///< light for dark
	Flattened, ///< divided by its surroundings' mean: uneven light evened out
	Sharpened, ///< unsharp-masked: blurred edges brought back
};

/// One thorough attempt: its name in reports, the scale of its grey image and what is done to it.
struct ThoroughAttempt
{
	std::string_view name; ///< "thorough:local", "thorough:inverted", ...
	double scale = 1;      ///< 2, 1 or 0.5 of the loaded picture
	ThoroughFilter filter = ThoroughFilter::None;
	ThoroughReading reading = ThoroughReading::Local;
};

/// The thorough attempts for a picture of this size, cheapest first.
std::vector<ThoroughAttempt> ThoroughAttempts(uint32_t width, uint32_t height);

/// Runs one thorough attempt on the loaded grey image; its points come back in the loaded picture's pixels
/// (row 0 at the top). `size` receives the size of the grey image it read, `imagePoints` (when given) the points
/// in that image. Never throws.
DecodeOutcome RunThoroughAttempt(const ThoroughAttempt& attempt, GrayImage loaded, const DecodeOptions& options,
								 DecodeBuffers& buffers, GrayImage& size,
								 std::vector<MarkedPoint>* imagePoints = nullptr);

/// Which of the loaded picture's pixels the grey image of a thorough attempt at `scale` shows.
ImageSampling ThoroughSampling(double scale);

} // namespace vestrel
