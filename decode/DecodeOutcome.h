#pragma once
// What one decode attempt gives, shared by the chain and the stages that fill it in.

#include "FailureReason.h"
#include "MarkedPoint.h"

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

} // namespace vestrel
