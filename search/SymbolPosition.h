#pragma once
// Where a found symbol lies, reported as the reader library reports the symbols it reads in a picture itself: whole
// pixels, a quadrilateral round the whole symbol.

#include "decode/GrayImage.h"
#include "decode/MarkedPoint.h"
#include "decode/StillDecode.h"

#include <string_view>
#include <vector>

namespace vestrel {

/// Whether the symbology's points lie on the pixel grid's edges (the corners of a matrix symbol's modules) rather
/// than on the centres of its outermost dark pixels (1-D symbols, PDF417), as the reader library reports them.
bool PointsOnPixelEdges(std::string_view format);

/// The successful attempt's points where the reader library would have put them reading the loaded picture: back
/// through the pixels its image showed, to whole pixels. Empty when it reported none.
std::vector<MarkedPoint> PointsInLoaded(const StillResult& result);

/// The quadrilateral grown to the whole symbol, measured in the grey image it was found in: a 1-D symbol's read
/// line to the full height of its bars, a PDF417 to the end of its stop pattern. Left as it is when the picture
/// does not show that plainly.
void GrowToWholeSymbol(std::vector<MarkedPoint>& points, std::string_view format, GrayImage grey);

} // namespace vestrel
