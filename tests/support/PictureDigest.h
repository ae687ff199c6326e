#pragma once
// A short fingerprint of a picture, for tests that compare pictures with values recorded earlier.

#include "kit/Picture.h"

#include <string>

namespace testing_support {

/// "WxH/bits/hash": size, format, and a 64-bit hash of the palette, the pixels of every stored row (not
/// the padding) and the alpha plane; "empty" for an empty picture.
std::string PictureDigest(const vestrel::kit::Picture& picture);

} // namespace testing_support
