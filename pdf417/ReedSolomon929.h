#pragma once
// Error correction of a PDF417 codeword stream: Reed-Solomon over the prime field GF(929).

#include <span>

namespace vestrel::pdf417 {

/// Corrects `codewords` (data first, the `ecCount` error-correction codewords last) in place, with the
/// positions in `erasures` known to be unread. Succeeds only while 2 × errors + erasures ≤ ecCount − 2,
/// so that two checks are always left over and a stream is never "corrected" into another valid one;
/// a stream beyond that margin is left as it was and false is returned.
bool CorrectCodewords(std::span<int> codewords, std::span<const int> erasures, int ecCount);

} // namespace vestrel::pdf417
