#include "pdf417/CodewordGrid.h"

#include "pdf417/ReedSolomon929.h"

#include <algorithm>
#include <utility>

namespace vestrel::pdf417 {

namespace {

/// The row a reading belongs to, or -1 when its indicators cannot place it.
int RowNumber(const RowReading& reading, const SymbolShape& shape)
{
	const int left = IndicatorRowGroup(reading.left, reading.clusterIndex, true, shape);
	const int right = IndicatorRowGroup(reading.right, reading.clusterIndex, false, shape);
	if (left >= 0 && right >= 0 && left != right)
		return -1;
	const int group = left >= 0 ? left : right;
	if (group < 0)
		return -1;
	const int row = 3 * group + reading.clusterIndex;
	return row < shape.rows ? row : -1;
}

} // namespace

std::optional<VerifiedStream> AssembleStream(std::span<const RowReading> readings)
{
	ShapeVotes votes;
	for (const RowReading& reading : readings) {
		votes.Add(reading.left, reading.clusterIndex, true);
		votes.Add(reading.right, reading.clusterIndex, false);
	}
	const std::optional<SymbolShape> shape = votes.Shape();
	if (!shape)
		return std::nullopt;

	// Votes per position: (value, count) pairs; a handful of readings per row at most.
	const std::size_t columns = static_cast<std::size_t>(shape->columns);
	const std::size_t size = static_cast<std::size_t>(shape->rows) * columns;
	std::vector<std::vector<std::pair<int, int>>> cells(size);
	for (const RowReading& reading : readings) {
		const int row = RowNumber(reading, *shape);
		if (row < 0)
			continue;
		// A right indicator read at the wrong distance means columns were lost or gained on the way.
		if (reading.left >= 0 && reading.right >= 0 && reading.data.size() != columns)
			continue;
		for (std::size_t k = 0; k < std::min(columns, reading.data.size()); ++k) {
			const int value = reading.data[k];
			if (value < 0 || value > 928)
				continue;
			const std::size_t column = reading.fromRight ? columns - 1 - k : k;
			auto& cell = cells[static_cast<std::size_t>(row) * columns + column];
			auto it = cell.begin();
			while (it != cell.end() && it->first != value)
				++it;
			if (it == cell.end())
				cell.emplace_back(value, 1);
			else
				++it->second;
		}
	}

	VerifiedStream stream{*shape, std::vector<int>(size, 0)};
	std::vector<int> erasures;
	for (std::size_t i = 0; i < size; ++i) {
		int best = -1, bestCount = 0;
		bool tie = false;
		for (const auto& [value, count] : cells[i]) {
			if (count > bestCount) {
				best = value;
				bestCount = count;
				tie = false;
			} else if (count == bestCount) {
				tie = true;
			}
		}
		if (best < 0 || tie)
			erasures.push_back(static_cast<int>(i));
		else
			stream.codewords[i] = best;
	}
	const int ecCount = shape->EcCount();
	if (!CorrectCodewords(stream.codewords, erasures, ecCount))
		return std::nullopt;
	// The length descriptor counts every codeword before the error correction.
	if (stream.codewords[0] != static_cast<int>(size) - ecCount)
		return std::nullopt;
	return stream;
}

} // namespace vestrel::pdf417
