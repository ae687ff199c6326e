#pragma once
// The reader-library stage of the decode chain: QR Code, Data Matrix and the 1-D symbologies.

#include "DecodePicture.h"
#include "RGBLuminanceSource.h"

#include <ZXing/DecodeHints.h>

#include <string>
#include <vector>

namespace vestrel {

/// The reader settings of a variant: the nine formats, try harder only for still pictures (which puts the
/// 2-D readers first), the global-histogram binariser, no rotation, no downscaling.
ZXing::DecodeHints ReaderHints(DecodeSettings settings);

/// Asks the reader library for one symbol in the grey image; appends the result's four corners to `points`
/// for the caller to mark. The symbol's content bytes, without character-set conversion.
/// Throws std::runtime_error "No code detected" when no reader succeeds.
std::string RunReaderStage(const RGBLuminanceSource& source, DecodeSettings settings, std::vector<MarkedPoint>& points);

} // namespace vestrel
