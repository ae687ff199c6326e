/*
 * Checks that a symbol's shape and codewords can be rebuilt from separate row readings. The
 * helpers make a stream with valid error correction and cut it into rows, each with its cluster
 * and both row indicators. The tests then drop, repeat, reorder or alter rows and pass them to
 * AssembleStream, which gets no shape and has to work it out. Where it succeeds, the result must
 * equal the stream from before the damage.
 */
#include "ErrorCorrection.h"

#include "pdf417/CodewordGrid.h"
#include "pdf417/ReedSolomon929.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vestrel::pdf417;
using pdf417_test::ComputeErrorCorrection;

namespace {

constexpr SymbolShape kShape{9, 3, 1}; // 27 codewords, 4 of them error correction

/// A verified stream of the shape: length descriptor, data, padding, error correction.
std::vector<int> MakeStream(const SymbolShape& shape)
{
	// Everything starts as 900, the padding value, and the rest is written over it. The shape
	// needs at least 12 codewords besides error correction, or the data loop would run into that
	// part.
	const int total = shape.rows * shape.columns, ec = shape.EcCount();
	std::vector<int> stream(static_cast<std::size_t>(total), 900);
	// The descriptor counts itself, the data and the padding, but not error correction: 27 − 4 =
	// 23 for kShape.
	stream[0] = total - ec;
	for (int i = 1; i < 12; ++i)
		stream[static_cast<std::size_t>(i)] = (i * 77) % 900;
	// Has to come last, since it is computed over the finished descriptor, data and padding.
	ComputeErrorCorrection(std::span<const int>(stream.data(), static_cast<std::size_t>(total - ec)),
						   std::span<int>(stream.data() + total - ec, static_cast<std::size_t>(ec)));
	return stream;
}

// Cuts out one row as a perfect scan would give it: cluster, left indicator, right indicator,
// data. Row 4 of a three-column shape takes stream positions 12 to 14.
RowReading Row(const SymbolShape& shape, const std::vector<int>& stream, int row)
{
	const auto first = stream.begin() + row * shape.columns;
	return {row % 3, IndicatorValue(shape, row, true), IndicatorValue(shape, row, false),
			std::vector<int>(first, first + shape.columns)};
}

std::vector<RowReading> AllRows(const SymbolShape& shape, const std::vector<int>& stream)
{
	std::vector<RowReading> rows;
	for (int row = 0; row < shape.rows; ++row)
		rows.push_back(Row(shape, stream, row));
	return rows;
}

TEST(RowIndicators, ShapeComesBackFromTheIndicators)
{
	for (const SymbolShape shape :
		 {SymbolShape{3, 1, 0}, SymbolShape{9, 3, 1}, SymbolShape{28, 30, 5}, SymbolShape{90, 10, 2}}) {
		// Votes from all rows are gathered before the shape is asked for, as a single indicator
		// carries only part of it.
		ShapeVotes votes;
		for (int row = 0; row < shape.rows; ++row) {
			votes.Add(IndicatorValue(shape, row, true), row % 3, true);
			votes.Add(IndicatorValue(shape, row, false), row % 3, false);
			// An indicator gives the group of three rows, not the row itself: row 89 is in group
			// 29, and its cluster tells which of the three it is.
			EXPECT_EQ(IndicatorRowGroup(IndicatorValue(shape, row, true), row % 3, true, shape), row / 3);
		}
		EXPECT_EQ(votes.Shape(), shape);
	}
}

TEST(CodewordGrid, RowsPlacedByTheirIndicators)
{
	const std::vector<int> stream = MakeStream(kShape);
	const std::vector<RowReading> all = AllRows(kShape, stream);
	struct Case
	{
		const char* what;
		std::vector<RowReading> rows;
		bool verified;
	};
	// The limit the cases below follow is 2 × errors + erasures ≤ EC codewords − 2. With 4 EC
	// codewords that allows 2, so three erasures are already too many.
	std::vector<RowReading> missing = all; // row 4 never read: its 3 codewords are erasures
	missing.erase(missing.begin() + 4);
	std::vector<RowReading> duplicated = all;
	duplicated.insert(duplicated.begin() + 2, all[2]);
	std::vector<RowReading> phantom = all; // an all-zero row between rows 5 and 6
	phantom.insert(phantom.begin() + 6, RowReading{0, 0, 0, {0, 0, 0}});
	std::vector<RowReading> shuffled(all.rbegin(), all.rend());
	std::vector<RowReading> misread = all; // one wrong codeword: an error
	// Row 7, column 1 is stream position 22, the last padding codeword, so 900 becomes 901. The
	// modulo keeps the value a legal codeword.
	misread[7].data[1] = (misread[7].data[1] + 1) % 929;
	std::vector<RowReading> twoMissing = all; // 6 erasures with 4 EC codewords
	twoMissing.erase(twoMissing.begin() + 3, twoMissing.begin() + 5);
	std::vector<RowReading> partial = all; // a line that ended early is still counted where it reached
	// Positions 25 and 26 are lost, two erasures, which just fits the limit. The −1 stands for a
	// right indicator that was not read, so the left one has to place the row.
	partial[8].data.resize(1);
	partial[8].right = -1;
	const Case cases[] = {
		{"all rows", all, true},
		{"a missing row", missing, false},
		{"a duplicated row", duplicated, true},
		{"a phantom row", phantom, true},
		{"rows in reverse order", shuffled, true},
		{"one misread codeword, 2 × 1 ≤ 4 − 2", misread, true},
		{"two missing rows", twoMissing, false},
		{"a row read only in part", partial, true},
	};
	for (const Case& c : cases) {
		const auto result = AssembleStream(c.rows);
		ASSERT_EQ(result.has_value(), c.verified) << c.what;
		if (result) {
			EXPECT_EQ(result->shape, kShape) << c.what;
			EXPECT_EQ(result->codewords, stream) << c.what;
		}
	}
}

TEST(CodewordGrid, ErasuresRecoveredWithEnoughErrorCorrection)
{
	const SymbolShape shape{9, 3, 2}; // 8 EC codewords: three erasures fit
	const std::vector<int> stream = MakeStream(shape);
	const std::vector<RowReading> all = AllRows(shape, stream);
	std::vector<RowReading> missing = all;
	missing.erase(missing.begin() + 5);
	std::vector<RowReading> conflicting = all;
	RowReading other = all[1];
	// The indicators stay those of row 1, so both readings claim the same three positions and each
	// value has one vote. Three erasures fit the limit of 8 − 2 = 6.
	other.data = {1, 2, 3}; // as many votes for other values: no position of row 1 is trusted
	conflicting.push_back(other);
	const struct
	{
		const char* what;
		std::vector<RowReading> rows;
	} cases[] = {{"a missing row", missing}, {"conflicting readings of a row", conflicting}};
	for (const auto& c : cases) {
		const auto result = AssembleStream(c.rows);
		ASSERT_TRUE(result) << c.what;
		EXPECT_EQ(result->codewords, stream) << c.what;
	}
}

TEST(CodewordGrid, WrongLengthDescriptorIsRefused)
{
	SymbolShape shape = kShape;
	std::vector<int> stream = MakeStream(shape);
	stream[0] = 5; // consistent error correction over a descriptor that does not count the data
	const int ec = shape.EcCount(), total = shape.rows * shape.columns;
	// Without this step the changed descriptor would be a single wrong codeword, which error
	// correction could turn back into 23. Recomputed, the stream is consistent, and only the check
	// of the descriptor against the shape can refuse it.
	ComputeErrorCorrection(std::span<const int>(stream.data(), static_cast<std::size_t>(total - ec)),
						   std::span<int>(stream.data() + total - ec, static_cast<std::size_t>(ec)));
	EXPECT_FALSE(AssembleStream(AllRows(shape, stream)));
}

} // namespace
