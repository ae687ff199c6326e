#pragma once
// The decode chain: one attempt to find and decode one symbol in one picture.

#include "DecodeBuffers.h"
#include "DecodeOptions.h"
#include "DecodeOutcome.h"
#include "GrayImage.h"
#include "MarkedPoint.h"

#include "kit/Picture.h"
#include "kit/PixelView.h"

#include <string>
#include <vector>

namespace vestrel {

/// The mark colour: red 173, green 255, blue 47.
inline constexpr kit::Rgb kMarkColour{173, 255, 47};

/// Draws the 20 × 20 mark around (x, y) (truncated), clipped to the picture; row 0 is stored row 0, which the
/// design's chain takes for the top row.
void MarkPoint(kit::Picture& picture, float x, float y);
/// Draws the marks of points given in the frame of the view, as MarkPoint does: on a picture as it is seen
/// (kit::WritableTopDownView) for points found in its top-down grey image.
void MarkPoints(const kit::WritablePixelView& seen, const std::vector<MarkedPoint>& points);

/// One attempt on a picture whose row 0 is the top row. With a plug-in entry point only the plug-in runs;
/// otherwise the PDF417 stage, then the reader library; their points are marked on the picture. A character
/// set the symbol declares wins; the mode converts the rest. Never throws: every error is a failed attempt
/// that says why.
DecodeOutcome DecodePicture(kit::Picture& picture, const DecodeOptions& options);

/// The same attempt on a grey image, which it only reads: the points are reported, not marked, so that the
/// caller draws them once where it shows the picture. `buffers`, when given, lends the working memory and
/// keeps it for the caller's next attempt on the same thread. Never throws: a failure says why.
/// The plug-in ignores the reader choices; the built-in engines look only for the chosen symbologies.
DecodeOutcome DecodeGray(GrayImage grey, const DecodeOptions& options, DecodeBuffers* buffers = nullptr);

} // namespace vestrel
