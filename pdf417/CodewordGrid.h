#pragma once
// From rows read in any order, some more than once, to one verified codeword stream.

#include "pdf417/RowIndicators.h"

#include <optional>
#include <span>
#include <vector>

namespace vestrel::pdf417 {

/// One row, or part of one, as read: its cluster, its indicators and its data codewords from the left.
struct RowReading
{
	int clusterIndex = 0;   ///< 0, 1 or 2 for clusters 0, 3, 6
	int left = -1;          ///< left row indicator; -1 when not read
	int right = -1;         ///< right row indicator; -1 when not read
	std::vector<int> data;  ///< data columns from the first on, possibly fewer than all; -1 where unread
	bool fromRight = false; ///< data runs from the last column leftwards (read from the stop pattern)
};

/// A stream that Reed-Solomon verified: data and error-correction codewords, row by row.
struct VerifiedStream
{
	SymbolShape shape;
	std::vector<int> codewords; ///< shape.rows × shape.columns values, indicators excluded
};

/// Numbers each reading by its indicators, votes per codeword position (a tie or a missing row is an
/// erasure), and corrects the result. Readings whose indicators disagree with each other or with the
/// shape are left out, so phantom rows and rows read twice cannot shift the stream. Nothing comes back
/// unless the corrected stream checks out.
std::optional<VerifiedStream> AssembleStream(std::span<const RowReading> readings);

} // namespace vestrel::pdf417
