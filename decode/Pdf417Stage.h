#pragma once
// The PDF417 stage of the decode chain: the own decoder runs on the black matrix before the reader library.

#include "DecodeBuffers.h"
#include "DecodeOptions.h"
#include "DecodeOutcome.h"
#include "MarkedPoint.h"
#include "RGBLuminanceSource.h"

#include "pdf417/Pdf417Reader.h"

#include <optional>
#include <string>
#include <vector>

namespace vestrel {

/// What the PDF417 stage made of one picture.
struct Pdf417Reading
{
	/// False when the picture has too little contrast to binarise: the chain ends there, no symbol in it.
	bool contrast = true;
	bool refused = false; ///< a symbol was read but not verified
	/// The text's runs with the ECI each declares, for text conversion; empty when nothing was read.
	std::vector<pdf417::TextSegment> segments;
	std::optional<pdf417::MacroBlock> macro; ///< the symbol's place in a Macro PDF417 file, if it is one
};

/// Makes the outcome a success from a reading with text: "PDF417", the text in `mode`, the bytes and the macro
/// segment's place. A reading without text, or a macro segment whose place cannot be read (its text would pass
/// for a whole message), leaves the outcome failed: refused when a symbol was read. False then.
bool TakePdf417Reading(Pdf417Reading& reading, TextMode mode, DecodeOutcome& outcome);

/// Decodes a PDF417 symbol in the source's global-histogram binarisation, made straight into the decoder's byte
/// image (a buffer of `buffers`, returned there afterwards); appends the corners of any located symbol to
/// `points`, in the decoder's order, for the caller to mark.
Pdf417Reading RunPdf417Stage(const RGBLuminanceSource& source, DecodeBuffers& buffers,
							 std::vector<MarkedPoint>& points);

/// The same on the local-average binarisation of the grey image, for the thorough stage; a picture too small
/// for it has no contrast.
Pdf417Reading RunPdf417StageLocal(GrayImage grey, DecodeBuffers& buffers, std::vector<MarkedPoint>& points);

} // namespace vestrel
