#pragma once
// The imaging kit's pictures as Qt images, for drawing.

#include "kit/Picture.h"

#include <QImage>

namespace vestrel {

/// The picture as seen (stored rows are bottom-up, so the last stored row becomes the top row);
/// the alpha plane is ignored. A null image for an empty picture or one Qt cannot hold.
QImage ToQImage(const kit::Picture& picture);

} // namespace vestrel
