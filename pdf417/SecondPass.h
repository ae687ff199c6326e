#pragma once
// The second, tolerant reading, for symbols the first reading located or glimpsed but could not verify.

#include "pdf417/CodewordGrid.h"
#include "pdf417/StdDataObject.h"

#include <ZXing/Point.h>

#include <optional>
#include <vector>

namespace vestrel::pdf417 {

/// Finds start and stop bars among the blobs of the last FindRegions by their moments and a tolerant
/// pattern test, reads every scan line from a start bar up to its first unreadable codeword (towards
/// the paired stop bar, or straight on when there is none), and assembles the lines into one verified
/// stream. `corners` receives the symbol's corners (top-left, top-right, bottom-right, bottom-left).
std::optional<VerifiedStream> ReadSecondPass(const CStdDataObject& data, std::vector<ZXing::PointF>& corners);

} // namespace vestrel::pdf417
