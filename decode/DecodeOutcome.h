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

/// What one attempt gives: success with the symbol's content and its text, or failure and why.
struct DecodeOutcome
{
	Failure failure{FailureReason::NoSymbol, {}}; ///< no reason exactly when successful
	/// The symbol's content bytes, all of them: the reader library's without ECI markers, the PDF417 stage's
	/// decoded bytes, or the plug-in's whole buffer.
	std::string bytes;
	/// How the bytes are shown: every character of the content, zeros included, in the character set the symbol
	/// declares, else as the text mode reads them. The window and the live path show DesignText of it.
	std::u16string text;
	std::vector<MarkedPoint> points; ///< every point marked, in marking order
	/// The symbology as the reader library names it ("QRCode", "EAN-13", ...), "PDF417" from the own
	/// stage; empty from the plug-in, which does not say.
	std::string format;
	std::string addOn; ///< the EAN/UPC add-on's digits, already at the end of the text; empty if none
	SequencePart part;
	/// Why a text the readers gave was not believed (a 1-D symbol's checks); empty when none was refused.
	std::string refused;

	/// Whether the attempt gave text.
	bool success() const { return !failure; }
};

/// The design's text, which the window and the live path show: it ends at the first zero, as a C string would.
inline std::u16string DesignText(const DecodeOutcome& outcome)
{
	return outcome.text.substr(0, outcome.text.find(u'\0'));
}

} // namespace vestrel
