#pragma once
// The PDF417 stage of the decode chain: the own decoder runs on the black matrix before the reader library.

#include "DecodePicture.h"

#include "pdf417/Pdf417Reader.h"

#include <ZXing/BitMatrix.h>

#include <string>
#include <vector>

namespace vestrel {

/// Decodes a PDF417 symbol in the black matrix (set = black); marks the corners of any located symbol on
/// the picture and appends them to `points`, in the decoder's order. The text's runs with the ECI each
/// declares, for text conversion; empty when nothing was read.
std::vector<pdf417::TextSegment> RunPdf417Stage(kit::Picture& picture, const ZXing::BitMatrix& blackMatrix,
												std::vector<MarkedPoint>& points);

} // namespace vestrel
