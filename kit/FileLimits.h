#pragma once
// How much of a picture file is read, stated once for every reader of files.

#include "Picture.h"

#include <cstddef>

namespace vestrel::kit {

/// No picture the kit can hold needs a larger file: the pixel limit plus room for headers and tables.
inline constexpr std::size_t kMaxPictureFileBytes = kMaxPixelBytes + (std::size_t{1} << 20);

/// Bytes of a file's start looked at before the rest is read: a file they show to be no picture, or too large a
/// one, is refused without reading hundreds of megabytes.
inline constexpr std::size_t kHeadBytes = std::size_t{64} << 10;

} // namespace vestrel::kit
