#pragma once
// The PDF417 stage of the decode chain: the own decoder runs on the black matrix before the reader library.

#include "DecodePicture.h"

#include <ZXing/BitMatrix.h>

#include <string>
#include <vector>

namespace vestrel {

/// Decodes a PDF417 symbol in the black matrix (set = black); marks the corners of any located symbol on
/// the picture and appends them to `points`, in the decoder's order. The text bytes, empty when none.
std::string RunPdf417Stage(kit::Picture& picture, const ZXing::BitMatrix& blackMatrix, std::vector<MarkedPoint>& points);

} // namespace vestrel
