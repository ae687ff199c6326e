#pragma once
// The PDF417 stage of the decode chain: the own decoder runs on the black matrix before the reader library.

#include "DecodeBuffers.h"
#include "DecodeOptions.h"
#include "MarkedPoint.h"
#include "RGBLuminanceSource.h"

#include "pdf417/Pdf417Reader.h"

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
};

/// Decodes a PDF417 symbol in the source's global-histogram binarisation, made straight into the decoder's byte
/// image (a buffer of `buffers`, returned there afterwards); appends the corners of any located symbol to
/// `points`, in the decoder's order, for the caller to mark.
Pdf417Reading RunPdf417Stage(const RGBLuminanceSource& source, DecodeBuffers& buffers,
							 std::vector<MarkedPoint>& points);

/// The same on the local-average binarisation of the grey image, for the thorough stage; a picture too small
/// for it has no contrast.
Pdf417Reading RunPdf417StageLocal(GrayImage grey, DecodeBuffers& buffers, std::vector<MarkedPoint>& points);

} // namespace vestrel
