#pragma once
// A scan line's runs written out whole, the plain form of what the row sampler validates as it goes.

#include "pdf417/StdDataObject.h"

#include <span>

namespace pdf417_test {

/// Writes the black/white run lengths (modulo 256) along the line into `runs`, first a black run
/// (0 when the first pixel is white), then a terminating 0; returns the number of runs. Both ends
/// must lie inside the image. A list too small for the line ends early instead of overflowing.
int TraceRuns(const vestrel::pdf417::CStdDataObject& data, int x0, int y0, int x1, int y1,
			  std::span<unsigned char> runs);

} // namespace pdf417_test
