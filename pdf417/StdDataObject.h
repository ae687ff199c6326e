#pragma once
// The PDF417 decoder's state for one decode: byte image, row strings, codewords, text, located symbol.

#include "pdf417/BlobMoments.h"
#include "pdf417/CodewordGrid.h"
#include "pdf417/MacroBlock.h"
#include "pdf417/Region.h"
#include "pdf417/SpanFrame.h"

#include <ZXing/BitMatrix.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vestrel::pdf417 {

/// From this offset of the decoded text on, the bytes are in the character set of ECI `eci`.
struct EciChange
{
	std::size_t offset = 0;
	int eci = -1;
};

/// Holds everything one decode builds; each stage reads what the previous one left.
/// It owns its buffers; an empty buffer (or a null image) means that stage has not run.
class CStdDataObject
{
public:
	CStdDataObject() = default;
	CStdDataObject(const CStdDataObject&) = delete;
	CStdDataObject& operator=(const CStdDataObject&) = delete;
	CStdDataObject(CStdDataObject&&) = default;
	CStdDataObject& operator=(CStdDataObject&&) = default;

	/// Copies the binarised picture into the byte image (1 black, 0 white), replacing any earlier one.
	void ImportBitmap(const ZXing::BitMatrix& matrix);
	/// Takes a byte image already in that form (width × height, rows packed), replacing any earlier one.
	void AdoptImage(std::unique_ptr<unsigned char[]> image, int width, int height);

	/// Appends the thick black blobs whose seed carries `mask` in black and whose outline is close to a
	/// parallelogram. The byte image is the same on return as on entry. Mask offsets are non-negative.
	void FindRegions(std::span<const SeedOffset> mask, std::vector<Region>& regions);
	/// Takes the 4-connected blob through the black pixel (x, y) out of the picture (its pixels are
	/// marked filled, which region finding treats as white, until FindRegions puts them back), growing
	/// m_rcBlob and the region's extreme points. The caller has set both to (x, y).
	void FillSpan(int x, int y, Region& region);
	/// Samples the rows between a start bar and a stop bar into m_rowList; true when any row was read.
	bool SampleRows(Region h, Region t);
	/// Turns the row strings into codeword values (m_pCodewords, m_nRows, m_nColumns).
	bool ReadCodewords();

	/// True when the region is the wide bar of a start pattern; its corners are then relabelled.
	bool TestStartPattern(Region& region) const;
	/// True when the region is the wide bar of a stop pattern; its corners are then relabelled.
	bool TestStopPattern(Region& region) const;
	/// Locates a symbol: sets m_symbol and leaves its row strings in m_rowList.
	bool FindSymbol();

	/// Places the rows read by their row indicators and corrects them; on success m_pCodewords holds
	/// the whole verified symbol, every row in place. False when the stream cannot be verified.
	bool VerifyCodewords();
	/// Replaces the codewords by a verified stream, row indicators included.
	void LoadStream(const VerifiedStream& stream);

	/// Decodes the data codewords into m_pszText; fails only when there are no data codewords.
	/// Records where the declared character set changes in m_eciChanges, and a Macro PDF417 block in m_macro.
	bool DecodeText();

	/// The byte image as a range (empty before an import).
	std::span<unsigned char> Image() { return {m_pImage.get(), ImageSize()}; }
	std::span<const unsigned char> Image() const { return {m_pImage.get(), ImageSize()}; }

	Rect m_rcBlob;                             ///< bounding box of the blob being filled
	std::int32_t m_nRows = 0;                  ///< symbol rows read
	std::int32_t m_nColumns = 0;               ///< codewords per row, both row indicators included
	std::int32_t m_nStride = 0;                ///< bytes per image row (the picture width)
	std::vector<char> m_pszText;               ///< decoded text ended by a zero byte; empty before decoding
	std::vector<EciChange> m_eciChanges;       ///< text offsets where a declared character set starts
	std::optional<MacroBlock> m_macro;         ///< the symbol's place in a Macro PDF417 file, if it is one
	std::vector<std::int32_t> m_pCodewords;    ///< m_nRows × m_nColumns codeword values, row by row
	std::vector<std::string> m_rowList;        ///< row strings, top row first: eight width digits per codeword
	std::unique_ptr<unsigned char[]> m_pImage; ///< byte image, m_nStride × m_nHeight, 1 = black
	std::int32_t m_nHeight = 0;                ///< picture height in pixels
	std::int32_t m_nWidth = 0;                 ///< picture width in pixels
	Region m_symbol;                           ///< located symbol: top-left, top-right, bottom-right, bottom-left
	BlobMoments m_lastBlobMoments;             ///< moments of the blob FillSpan filled last
	std::vector<BlobMoments> m_blobMoments;    ///< moments of every blob FindRegions filled, kept or dropped

private:
	std::vector<SpanFrame> m_fillStack; ///< FillSpan's stack, kept from blob to blob

	std::size_t ImageSize() const
	{
		return m_pImage ? static_cast<std::size_t>(m_nStride) * static_cast<std::size_t>(m_nHeight) : 0;
	}
};

} // namespace vestrel::pdf417
