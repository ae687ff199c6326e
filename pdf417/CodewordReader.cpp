/*
 * Turns rows of width digits, eight per codeword, into one row-by-row codeword array, giving up at
 * the first pattern its cluster does not hold.
 */
#include "pdf417/CodewordLookup.h"
#include "pdf417/StdDataObject.h"

namespace vestrel::pdf417 {

bool CStdDataObject::ReadCodewords()
{
	m_nColumns = m_rowList.empty() ? 0 : static_cast<std::int32_t>(m_rowList.front().size() / 8);
	m_nRows = static_cast<std::int32_t>(m_rowList.size());
	// No rows, or a first row under eight digits, leave nothing to read.
	if (static_cast<long long>(m_nRows) * m_nColumns <= 0)
		return false;

	const std::size_t columns = static_cast<std::size_t>(m_nColumns);
	m_pCodewords.clear();
	m_pCodewords.shrink_to_fit();
	m_pCodewords.assign(static_cast<std::size_t>(m_nRows) * columns, 0);

	std::size_t k = 0;
	for (const std::string& row : m_rowList) {
		// Rows read together all have the first row's length; anything shorter cannot be read.
		if (row.size() < 8 * columns)
			return false;
		// Clusters repeat every three rows: with 4 columns, k = 9 lies in row 2, so cluster 6.
		const int cluster = 3 * static_cast<int>((k / columns) % 3);
		for (std::size_t g = 0; g < columns; ++g, ++k) {
			const int value = LookupCodeword(row.data() + 8 * g, cluster);
			if (value == 0)
				return false;
			// Lookup values are one higher than the codeword, which leaves 0 free for no match.
			m_pCodewords[k] = value - 1;
		}
	}
	return true;
}

} // namespace vestrel::pdf417
