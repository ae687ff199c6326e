#pragma once
// The picture turned by a quarter, for symbols printed upright (vertical 1-D codes).

#include "decode/DecodePicture.h"
#include "kit/Picture.h"

namespace vestrel {

/// The picture turned 90° clockwise, same pixel format and palette; empty when it cannot be made.
kit::Picture TurnedClockwise(const kit::Picture& picture);

/// A point of the turned picture in the original's coordinates (row 0 at the top, like the chain's points): a point
/// on the pixel grid's edges, or on a pixel's centre.
MarkedPoint UnturnedPoint(MarkedPoint turned, uint32_t originalHeight, bool onEdges);

} // namespace vestrel
