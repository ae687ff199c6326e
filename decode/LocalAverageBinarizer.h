#pragma once
// The reader library's local-average binarisation, remade here because the installed library does not export
// it: the thorough stage hands its black matrix to our own PDF417 decoder.

#include "GrayImage.h"

#include <cstdint>

namespace vestrel {

/// Binarises `grey` with a threshold per 8 × 8 block, the mean of the 5 × 5 blocks around it, so that shade and
/// uneven light do not swallow a symbol; writes `black` or 0 per pixel, rows packed, into `out` of width × height
/// bytes. False, with `out` untouched, for a picture under 40 pixels wide or high, where blocks make no sense.
[[nodiscard]] bool LocalAverageBlackBytes(GrayImage grey, uint8_t* out, uint8_t black);

} // namespace vestrel
