#pragma once
// Row indicators: the codewords at both ends of a row that give its number and the symbol's shape.

#include <array>
#include <optional>

namespace vestrel::pdf417 {

/// The symbol's size and error-correction level as its row indicators state them.
struct SymbolShape
{
	int rows = 0;    ///< symbol rows, 3 to 90
	int columns = 0; ///< data columns per row (indicators excluded), 1 to 30
	int ecLevel = 0; ///< 0 to 8

	/// Number of error-correction codewords at the end of the stream.
	int EcCount() const { return 2 << ecLevel; }
	friend bool operator==(const SymbolShape&, const SymbolShape&) = default;
};

/// The value of the left (or right) indicator of `row` in a symbol of this shape.
int IndicatorValue(const SymbolShape& shape, int row, bool left);

/// Tallies what many indicators say about the shape, so that a misread one is outvoted.
class ShapeVotes
{
public:
	/// Counts one indicator read in a row of cluster index 0, 1 or 2 (clusters 0, 3, 6).
	void Add(int value, int clusterIndex, bool left);
	/// The most voted shape, when every part of it was seen and it is a possible symbol.
	std::optional<SymbolShape> Shape() const;

private:
	std::array<std::array<int, 30>, 3> m_votes{}; // rows/3, ec level and rows mod 3, columns - 1
};

/// The row group (row / 3) an indicator gives, or -1 when its value does not fit the shape.
int IndicatorRowGroup(int value, int clusterIndex, bool left, const SymbolShape& shape);

} // namespace vestrel::pdf417
