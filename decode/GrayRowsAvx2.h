#pragma once
// The grey rule on 32 pixels per step, for processors with AVX2: the live path turns every camera frame grey.

#include <cstdint>

namespace vestrel {

/// Whether the processor runs the functions below; they must not be called otherwise.
bool HasAvx2();

/// Grey bytes of the first pixels of a row of `width` B, G, R pixels, as GrayFromRgb gives them; returns how
/// many were done (a multiple of 32, leaving the rest to the caller). Reads no byte past the row.
uint32_t GrayRow24Avx2(const uint8_t* bgr, uint8_t* out, uint32_t width);
/// The same for B, G, R, X pixels (the fourth byte is ignored).
uint32_t GrayRow32Avx2(const uint8_t* bgrx, uint8_t* out, uint32_t width);

} // namespace vestrel
