#pragma once
// The marks the design draws on a picture where a symbol's points were found; the window draws them too.

#include "MarkedPoint.h"

#include "kit/Picture.h"
#include "kit/PixelView.h"

#include <vector>

namespace vestrel {

/// The mark colour: red 173, green 255, blue 47.
inline constexpr kit::Rgb kMarkColour{173, 255, 47};

/// Draws the 20 × 20 mark around (x, y) (truncated), clipped to the picture; row 0 is stored row 0, which the
/// design's chain takes for the top row.
void MarkPoint(kit::Picture& picture, float x, float y);
/// Draws the marks of points given in the frame of the view, as MarkPoint does: on a picture as it is seen
/// (kit::WritableTopDownView) for points found in its top-down grey image.
void MarkPoints(const kit::WritablePixelView& seen, const std::vector<MarkedPoint>& points);

} // namespace vestrel
