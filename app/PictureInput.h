#pragma once
// Pictures the window gets from Qt (the clipboard's, the screen's) made into a file the search's loader reads, and
// the status line's words for an input the search refused.

#include "decode/FailureReason.h"

#include <QByteArray>

#include <optional>
#include <string_view>

class QImage;

namespace vestrel {

/// A picture Qt holds as an uncompressed bitmap file: transparent parts over white, as the loader shows them, pixel
/// for pixel whatever the screen's scale. No bytes for a null picture (the loader refuses them as no picture);
/// nullopt when memory runs out.
std::optional<QByteArray> BitmapOf(const QImage& image);

/// The status line's text (string table, untranslated) for an input the search refused.
std::u16string_view ReasonStatus(FailureReason reason);

} // namespace vestrel
