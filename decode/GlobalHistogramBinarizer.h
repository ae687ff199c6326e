#pragma once
// The reader library's global-histogram binarisation, which gives the PDF417 decoder its black matrix.

#include "RGBLuminanceSource.h"

#include <ZXing/BitMatrix.h>

#include <array>
#include <cstdint>
#include <optional>

namespace vestrel {

/// Luminance buckets: a grey value's bucket is the value shifted right by kLuminanceShift.
inline constexpr int kLuminanceShift = 3;
inline constexpr int kLuminanceBuckets = 1 << (8 - kLuminanceShift);
using LuminanceHistogram = std::array<int64_t, kLuminanceBuckets>;

/// Counts the middle three fifths of the rows at heights 1/5 to 4/5, the sample the black point comes from.
LuminanceHistogram SampleHistogram(const RGBLuminanceSource& source);

/// The grey value below which a pixel is black: the deepest valley between the two main peaks. Nothing when the
/// peaks lie too close: a picture without contrast holds no symbol.
std::optional<int> FindBlackPoint(const LuminanceHistogram& buckets);
/// The same for callers that treat a picture without contrast as an error: throws std::runtime_error
/// "Too little dynamic range in luminance" then.
int EstimateBlackPoint(const LuminanceHistogram& buckets);

/// The black matrix of the source (set = black, a pixel is black when its grey lies below the black point).
/// Throws as EstimateBlackPoint does on a picture without contrast, including an empty one.
ZXing::BitMatrix GlobalHistogramBlackMatrix(const RGBLuminanceSource& source);

/// The same by a black point found already.
ZXing::BitMatrix GlobalHistogramBlackMatrix(const RGBLuminanceSource& source, int blackPoint);

/// The same binarisation as one byte per pixel (`black` or 0, rows packed) into `out` of width × height bytes,
/// for a decoder that reads bytes; false, with `out` untouched, on a picture without contrast.
[[nodiscard]] bool GlobalHistogramBlackBytes(const RGBLuminanceSource& source, uint8_t* out, uint8_t black);

} // namespace vestrel
