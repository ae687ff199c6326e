#pragma once
// From a codeword's element widths to its value.

namespace vestrel::pdf417 {

/// Key of a bar-space pattern from its widths w1 to w6 (the first bar and last space are implied by
/// the total of 17 modules); unique within a cluster.
int PatternKey(int w1, int w2, int w3, int w4, int w5, int w6);

/// Value + 1 of the codeword whose eight width digits ('0' + width) start at `digits`, in cluster
/// 0, 3 or 6; 0 when the pattern is no codeword of that cluster.
int LookupCodeword(const char* digits, int cluster);

} // namespace vestrel::pdf417
