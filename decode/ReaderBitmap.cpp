#include "ReaderBitmap.h"

#ifdef VESTREL_READER_INTERNALS
#include "ReaderLibraryInternals.h"
#endif

#include "PatternRow.h"

#include <ZXing/ReadBarcode.h>

#include <utility>
#include <vector>

namespace vestrel {

GrayImage ViewedGray(const ZXing::ImageView& view)
{
	return {view.data(0, 0), uint32_t(view.width()), uint32_t(view.height())};
}

namespace {

#ifdef VESTREL_READER_INTERNALS
/// The library's binariser with the black matrix and the 1-D readers' lines made here, as the library makes them.
class OwnMatrixBitmap final : public ZXing::GlobalHistogramBinarizer
{
public:
	OwnMatrixBitmap(const ZXing::ImageView& view, Binarisation binarisation,
					std::shared_ptr<const ZXing::BitMatrix> matrix)
		: GlobalHistogramBinarizer(view), m_binarisation(binarisation), m_matrix(std::move(matrix))
	{
	}

	std::shared_ptr<const ZXing::BitMatrix> getBlackMatrix() const override
	{
		// Called once: the library keeps what it returns.
		return m_matrix ? m_matrix : MakeBlackMatrix(ViewedGray(_buffer), m_binarisation);
	}

	bool getPatternRow(int row, int rotation, ZXing::PatternRow& res) const override
	{
		if (rotation == 0)
			return LinePatternRow(_buffer.data(0, row), width(), res, m_black);
		// Turned a quarter for the 1-D readers: row r is column width - 1 - r, top down.
		if (rotation != 270)
			return GlobalHistogramBinarizer::getPatternRow(row, rotation, res);
		m_column.resize(std::size_t(height()));
		const uint8_t* pixel = _buffer.data(width() - 1 - row, 0);
		for (uint8_t& grey : m_column) {
			grey = *pixel;
			pixel += _buffer.rowStride();
		}
		return LinePatternRow(m_column.data(), height(), res, m_black);
	}

private:
	Binarisation m_binarisation;
	std::shared_ptr<const ZXing::BitMatrix> m_matrix;
	mutable std::vector<uint8_t> m_column; ///< a turned line's pixels
	mutable std::vector<uint8_t> m_black;  ///< a line's black pixels
};
#endif

} // namespace

std::optional<Binarisation> OwnBinarisation(const ZXing::ImageView& view, const ZXing::DecodeHints& hints)
{
#ifdef VESTREL_READER_INTERNALS
	// One symbol asked for: the library would read a pyramid of downscaled pictures instead.
	if (view.format() != ZXing::ImageFormat::Lum || view.pixStride() != 1 || view.rowStride() != view.width() ||
		view.width() <= 0 || view.height() <= 0 || hints.maxNumberOfSymbols() == 1)
		return std::nullopt;
	switch (hints.binarizer()) {
	case ZXing::Binarizer::GlobalHistogram:
		return Binarisation::GlobalHistogram;
	case ZXing::Binarizer::LocalAverage:
		return Binarisation::LocalAverage;
	default:
		break;
	}
#else
	(void)view;
	(void)hints;
#endif
	return std::nullopt;
}

ZXing::Result ReadWithOwnMatrix(const ZXing::ImageView& view, const ZXing::DecodeHints& hints,
								Binarisation binarisation, std::shared_ptr<const ZXing::BitMatrix> matrix)
{
#ifdef VESTREL_READER_INTERNALS
	// As ZXing::ReadBarcode does with a grey view of packed rows.
	const OwnMatrixBitmap bitmap(view, binarisation, std::move(matrix));
	return ZXing::MultiFormatReader(hints).read(bitmap).setCharacterSet(hints.characterSet());
#else
	(void)binarisation;
	(void)matrix;
	return ZXing::ReadBarcode(view, hints);
#endif
}

} // namespace vestrel
