/*
 * Converts between a symbol's shape and the indicator codewords that state it. An indicator is 30
 * × the row group plus one of three shape parts, picked by cluster and side. Votes are kept per
 * part, so a shape can be put together from different rows.
 */
#include "pdf417/RowIndicators.h"

#include <algorithm>

namespace vestrel::pdf417 {

namespace {

/// Which part of the shape an indicator carries: 0 rows / 3, 1 ec level and rows mod 3, 2 columns.
/// Left indicators of clusters 0, 3, 6 carry parts 0, 1, 2; right ones parts 2, 0, 1.
int PartOf(int clusterIndex, bool left)
{
	return left ? clusterIndex : (clusterIndex + 2) % 3;
}

int PartValue(const SymbolShape& shape, int part)
{
	switch (part) {
	case 0:
		return (shape.rows - 1) / 3;
	case 1:
		return shape.ecLevel * 3 + (shape.rows - 1) % 3;
	default:
		return shape.columns - 1;
	}
}

} // namespace

int IndicatorValue(const SymbolShape& shape, int row, bool left)
{
	// With 10 rows, 4 columns and level 2, row 4 gives 30 + 6 = 36 on the left and 30 + 3 = 33 on
	// the right.
	return 30 * (row / 3) + PartValue(shape, PartOf(row % 3, left));
}

void ShapeVotes::Add(int value, int clusterIndex, bool left)
{
	if (value < 0 || value >= 900 || clusterIndex < 0 || clusterIndex > 2)
		return;
	++m_votes[static_cast<std::size_t>(PartOf(clusterIndex, left))][static_cast<std::size_t>(value % 30)];
}

std::optional<SymbolShape> ShapeVotes::Shape() const
{
	std::array<int, 3> part{};
	for (std::size_t p = 0; p < 3; ++p) {
		const auto& votes = m_votes[p];
		// On a tie the smallest value wins, as max_element returns the first maximum.
		const auto best = std::max_element(votes.begin(), votes.end());
		if (*best == 0)
			return std::nullopt;
		part[p] = static_cast<int>(best - votes.begin());
	}
	SymbolShape shape;
	shape.rows = 3 * part[0] + part[1] % 3 + 1;
	shape.ecLevel = part[1] / 3;
	shape.columns = part[2] + 1;
	// Part 1 can reach 29, which would mean level 9. The stream must also hold more than its
	// error-correction codewords.
	if (shape.rows < 3 || shape.rows > 90 || shape.ecLevel > 8 || shape.rows * shape.columns <= shape.EcCount() ||
		shape.rows * shape.columns > 928)
		return std::nullopt;
	return shape;
}

int IndicatorRowGroup(int value, int clusterIndex, bool left, const SymbolShape& shape)
{
	if (value < 0 || value >= 900 || value % 30 != PartValue(shape, PartOf(clusterIndex, left)))
		return -1;
	return value / 30;
}

} // namespace vestrel::pdf417
