#pragma once
// The encoder's side of PDF417 error correction, for building the streams the decoder must correct.

#include <span>

namespace pdf417_test {

/// The `ec.size()` error-correction codewords of `data`: the remainder of data·x^k by the generator
/// ∏ (x − 3^j), j = 1..k, over GF(929), negated.
void ComputeErrorCorrection(std::span<const int> data, std::span<int> ec);

} // namespace pdf417_test
