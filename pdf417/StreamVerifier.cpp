/*
 * Turns the sampled codeword table into row readings, has AssembleStream verify them together, and
 * only on success replaces the table and its dimensions, so a failed check leaves both as they
 * were.
 */
#include "pdf417/CodewordGrid.h"
#include "pdf417/StdDataObject.h"

namespace vestrel::pdf417 {

bool CStdDataObject::VerifyCodewords()
{
	const std::size_t columns = static_cast<std::size_t>(m_nColumns);
	// Two columns are the least a row can have, since its first and last codewords serve as
	// indicators; the data part is then empty.
	if (m_nRows <= 0 || m_nColumns < 2 || m_pCodewords.size() < static_cast<std::size_t>(m_nRows) * columns)
		return false;
	// The rows were read in cluster order 0, 3, 6, ... from the first one found.
	std::vector<RowReading> readings;
	for (std::size_t row = 0; row < static_cast<std::size_t>(m_nRows); ++row) {
		const auto first = m_pCodewords.begin() + static_cast<std::ptrdiff_t>(row * columns);
		const auto last = first + static_cast<std::ptrdiff_t>(columns);
		readings.push_back({static_cast<int>(row % 3), *first, *(last - 1), std::vector<int>(first + 1, last - 1)});
	}
	const std::optional<VerifiedStream> stream = AssembleStream(readings);
	if (!stream)
		return false;
	LoadStream(*stream);
	return true;
}

void CStdDataObject::LoadStream(const VerifiedStream& stream)
{
	const SymbolShape& shape = stream.shape;
	m_nRows = shape.rows;
	m_nColumns = shape.columns + 2;
	m_pCodewords.clear();
	m_pCodewords.reserve(static_cast<std::size_t>(m_nRows) * static_cast<std::size_t>(m_nColumns));
	for (int row = 0; row < shape.rows; ++row) {
		// Indicators are computed from the verified shape, so misread ones do not survive.
		m_pCodewords.push_back(IndicatorValue(shape, row, true));
		// The stream holds data codewords only: with 3 data columns, row 2 starts at codeword 6
		// and lands in table entries 11 to 13.
		const auto first = stream.codewords.begin() + row * shape.columns;
		m_pCodewords.insert(m_pCodewords.end(), first, first + shape.columns);
		m_pCodewords.push_back(IndicatorValue(shape, row, false));
	}
}

} // namespace vestrel::pdf417
