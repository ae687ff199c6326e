#pragma once
// The end of a PDF417's stop pattern, past the wide bar our reader finds the symbol by.

#include "decode/GreyLine.h"

#include <array>
#include <optional>
#include <vector>

namespace vestrel {

/// The corners of a PDF417 (top-left, top-right, bottom-right, bottom-left in reading order), the right side moved
/// from the stop pattern's wide bar, where our reader's corners end, past the pattern's four thin bars, so that they
/// take in the whole symbol. None when the picture does not show those bars there (the reader library's corners
/// take in the whole symbol already).
std::optional<std::array<Step, 4>> ToStopPatternEnd(const std::vector<MarkedPoint>& corners, GrayImage grey);

} // namespace vestrel
