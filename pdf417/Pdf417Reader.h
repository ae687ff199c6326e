#pragma once
// The PDF417 reader object: one per decode attempt.

#include "pdf417/StdDataObject.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/Point.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vestrel::pdf417 {

/// A run of decoded bytes and the character set the symbol declared for it, so that text conversion
/// can honour it.
struct TextSegment
{
	int eci = -1;      ///< ECI assignment number in force; -1 when the symbol declared none
	std::string bytes; ///< the run's bytes as encoded in that character set
	friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

/// Value of a black pixel in the byte image that decode(image, ...) takes; white is 0.
inline constexpr unsigned char kImageBlack = 1;

/// Runs the PDF417 decoder's stages on one black matrix (set bit = black).
class CPdf417Reader
{
public:
	/// Decodes once; the text bytes up to the first zero byte, empty when nothing was decoded. Text
	/// comes only from a codeword stream that error correction verified, never from a partial read.
	/// Leaves the four corners of a located symbol in m_points even when it cannot be read.
	/// Meant to be called once on a fresh object.
	std::string decode(const ZXing::BitMatrix& matrix);
	/// The same from a byte image the caller binarised straight into the decoder's form (width × height,
	/// rows packed, kImageBlack or 0), saving the copy; TakeImage hands it back for the caller's next attempt.
	std::string decode(std::unique_ptr<unsigned char[]> image, int width, int height);
	/// Hands over the byte image the reader decoded (its contents are the reader's working state); afterwards
	/// the reader holds none.
	std::unique_ptr<unsigned char[]> TakeImage() { return std::move(m_data.m_pImage); }

	/// The decoder's state for this attempt.
	CStdDataObject m_data;
	/// Corners of the located symbol: top-left, top-right, bottom-right, bottom-left of its reading frame.
	std::vector<ZXing::PointF> m_points;
	/// The decoded text split where its declared character set changes; empty when nothing was decoded.
	std::vector<TextSegment> m_segments;
	/// The symbol's place among the symbols of one file when it is a Macro PDF417 segment.
	std::optional<MacroBlock> m_macro;
	/// A symbol's codewords were read but gave no text: error correction refused them, or the verified
	/// stream held no valid message. Tells "found but not verified" from "nothing found".
	bool m_refused = false;

private:
	std::string decodeImage();
};

} // namespace vestrel::pdf417
