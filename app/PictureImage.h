#pragma once
// The imaging kit's pictures as Qt images, for drawing.

#include "decode/MarkedPoint.h"
#include "kit/Picture.h"

#include <QImage>

#include <vector>

namespace vestrel {

/// The picture as seen (stored rows are bottom-up, so the last stored row becomes the top row);
/// the alpha plane is ignored. A null image for an empty picture or one Qt cannot hold.
QImage ToQImage(const kit::Picture& picture);

/// The same, with the marks of `points` (in the picture's top-down frame) drawn again in their own colour where
/// the picture's palette (1-bit, grey) could only give them its nearest entry.
QImage ToQImageWithMarks(const kit::Picture& picture, const std::vector<MarkedPoint>& points);

} // namespace vestrel
