#pragma once
// Numeric compaction: a group of up to 15 base-900 codewords to decimal digits.

#include <span>
#include <string>

namespace vestrel::pdf417 {

/// The decimal digits of the group: its codewords are the base-900 digits (most significant first) of a
/// number written as 1 followed by the digits; the number is formed exactly and its leading digit dropped.
std::string NumericGroup(std::span<const int> codewords);

} // namespace vestrel::pdf417
