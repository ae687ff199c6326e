#pragma once
// Photo-like grey pictures for the PDF417 benchmarks, made in memory and the same on every run.

#include <ZXing/BitMatrix.h>

#include <cstdint>
#include <vector>

namespace pdf417_bench {

/// A grey picture: width × height bytes, row 0 at the top, 0 black.
struct GrayPicture
{
	int width = 0;
	int height = 0;
	std::vector<std::uint8_t> pixels;
};

/// Noise, lines of text-like marks and a QR Code; with `withPdf417` also a PDF417 symbol holding
/// PdfText(). With `shadows` the light is uneven (dark corners) and large dark shapes lie across the
/// picture: they binarise into big ragged blobs, the hardest case for region finding.
GrayPicture MakePhoto(int width, int height, bool withPdf417, bool shadows);

/// What the PDF417 symbol of MakePhoto holds.
const char* PdfText();

/// Black where the grey value is below 128.
ZXing::BitMatrix Binarise(const GrayPicture& picture);

} // namespace pdf417_bench
