#pragma once
// Whether the quiet zones at the ends of a 1-D reading are quiet zones of the symbol or only of the line. A line
// that leaves a tilted symbol through its top or bottom edge, or runs into a grey blot over it, finds light paper
// after a few pairs of digits and, in a symbology without a check digit, a text: the bars it read go on beside that
// paper, which a true quiet zone never has.

#include "GrayImage.h"
#include "MarkedPoint.h"

namespace vestrel {

/// Whether, beside the outermost bar at each end of the line from `start` to `end` (the centres of the outermost
/// dark pixels a reader reported), the paper stays light along that bar as far as the bar itself goes, near the line.
bool QuietZonesHold(GrayImage grey, MarkedPoint start, MarkedPoint end);

} // namespace vestrel
