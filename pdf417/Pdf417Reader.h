#pragma once
// The PDF417 reader object: one per decode attempt.

#include "pdf417/StdDataObject.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/Point.h>

#include <string>
#include <vector>

namespace pdf417 {

/// Runs the PDF417 decoder's stages on one black matrix (set bit = black).
class CPdf417Reader
{
public:
	/// Decodes once; the text bytes up to the first zero byte, empty when nothing was decoded.
	/// Leaves the four corners of a located symbol in m_points even when it cannot be read.
	/// Meant to be called once on a fresh object.
	std::string decode(const ZXing::BitMatrix& matrix);

	/// The decoder's state for this attempt.
	CStdDataObject m_data;
	/// Corners of the located symbol: top-left, top-right, bottom-right, bottom-left of its reading frame.
	std::vector<ZXing::PointF> m_points;
};

} // namespace pdf417
