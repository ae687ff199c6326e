#pragma once
// The decode chain: one attempt to find and decode one symbol in one picture.

#include "DecodeBuffers.h"
#include "DecodeOptions.h"
#include "FailureReason.h"
#include "GrayImage.h"
#include "MarkedPoint.h"

#include "kit/Picture.h"
#include "kit/PixelView.h"

#include <string>
#include <vector>

namespace vestrel {

/// A symbol's place in a structured-append sequence, so that --all can put the parts together.
struct SequencePart
{
	int index = -1; ///< 0-based; -1 when the symbol is no part of a sequence
	int count = 0;  ///< parts in the sequence; 0 when the symbol does not say
	std::string id; ///< what the parts of one sequence share (QR Code parity, PDF417 file id)
};

/// What one attempt gives: success with the display text, or failure and why.
struct DecodeOutcome
{
	Failure failure{FailureReason::NoSymbol, {}}; ///< no reason exactly when successful
	std::u16string text;                          ///< the window's text: it ends at the first zero byte
	/// Every character of the content, zeros included, for output that must keep all of it (the command line).
	std::u16string wholeText;
	/// The symbol's content bytes, all of them: the reader library's without ECI markers, the PDF417 stage's
	/// decoded bytes, or the plug-in's whole buffer. A text from a character-set conversion is of these bytes.
	std::string bytes;
	std::vector<MarkedPoint> points; ///< every point marked, in marking order
	/// The symbology as the reader library names it ("QRCode", "EAN-13", ...), "PDF417" from the own
	/// stage; empty from the plug-in, which does not say.
	std::string format;
	std::string addOn; ///< the EAN/UPC add-on's digits, already at the end of the text; empty if none
	SequencePart part;

	/// Whether the attempt gave text.
	bool success() const { return !failure; }
};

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
