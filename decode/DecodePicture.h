#pragma once
// The decode chain: one attempt to find and decode one symbol in one picture.

#include "DecodeBuffers.h"
#include "DecodeOptions.h"
#include "DecodeOutcome.h"
#include "GrayImage.h"
#include "MarkPoint.h"
#include "MarkedPoint.h"

#include "kit/Picture.h"
#include "kit/PixelView.h"

#include <string>
#include <vector>

namespace vestrel {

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
