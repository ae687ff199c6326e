#pragma once
// The full height of a 1-D symbol's bars, from the line the reader read across them.

#include "GreyLine.h"

#include <array>
#include <optional>
#include <vector>

namespace vestrel {

/// The corners of a 1-D symbol's bars, given the reader's four points of the line it read (start and end on its first
/// row, end and start on its last): that line moved both ways across the bars, following them sideways when they
/// lean, while the same bars and spaces go on under its whole length. None when the line shows no clear bars.
std::optional<std::array<Step, 4>> BarsHeight(const std::vector<MarkedPoint>& line, GrayImage grey);

} // namespace vestrel
