/*
 * Round-trip checks of the Reed-Solomon correction over the field of 929 elements: streams are
 * encoded with ComputeErrorCorrection, damaged by Spoil and handed to CorrectCodewords, which
 * repairs them in place. Spoil reports the erased positions but not those of the plain errors,
 * which the correction has to locate itself. The generators have fixed seeds, so a failing trial
 * can be repeated.
 */
#include "ErrorCorrection.h"

#include "pdf417/ReedSolomon929.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace vestrel::pdf417;
using pdf417_test::ComputeErrorCorrection;

namespace {

std::vector<int> RandomStream(std::mt19937& random, int dataCount, int ecCount)
{
	std::uniform_int_distribution<int> value(0, 928);
	std::vector<int> stream(static_cast<std::size_t>(dataCount + ecCount));
	for (int i = 0; i < dataCount; ++i)
		stream[static_cast<std::size_t>(i)] = value(random);
	// The EC codewords go into the tail of the same vector, so the data must be filled in first.
	ComputeErrorCorrection(std::span<const int>(stream.data(), static_cast<std::size_t>(dataCount)),
						   std::span<int>(stream.data() + dataCount, static_cast<std::size_t>(ecCount)));
	return stream;
}

/// Spoils `errors` positions with other values and blanks `erasures` more; returns the erased positions.
std::vector<int> Spoil(std::mt19937& random, std::vector<int>& stream, int errors, int erasures)
{
	std::vector<int> positions(stream.size());
	for (std::size_t i = 0; i < positions.size(); ++i)
		positions[i] = static_cast<int>(i);
	// The shuffled positions are distinct, so none is spoiled twice and both counts are exact.
	std::shuffle(positions.begin(), positions.end(), random);
	// An offset from 1 to 928 can't bring a value back to itself: 900 + 100 gives 1000 % 929 = 71.
	std::uniform_int_distribution<int> offset(1, 928);
	for (int k = 0; k < errors + erasures; ++k) {
		int& c = stream[static_cast<std::size_t>(positions[static_cast<std::size_t>(k)])];
		c = (c + offset(random)) % 929;
	}
	return {positions.begin() + errors, positions.begin() + errors + erasures};
}

TEST(ReedSolomon929, ZintStreamChecksOut)
{
	// A 3-row, 2-column symbol from zint holding "AB" at level 1: data 4, 1, 900, 900 and its EC.
	std::vector<int> stream = {4, 1, 900, 900, 0, 0};
	ComputeErrorCorrection(std::span<const int>(stream.data(), 2), std::span<int>(stream.data() + 2, 4));
	EXPECT_TRUE(CorrectCodewords(stream, {}, 4));
}

TEST(ReedSolomon929, CorrectsWithinTheMarginAndNeverMiscorrectsBeyond)
{
	std::mt19937 random(929);
	struct Case
	{
		int ecCount, dataCount;
	};
	for (const Case c : {Case{2, 10}, Case{4, 20}, Case{8, 40}, Case{16, 100}, Case{32, 200}}) {
		// Two EC codewords are held back: 8 allow a cost of 6, such as three errors or two errors
		// and two erasures; 2 allow no damage at all.
		const int budget = c.ecCount - 2; // 2 × errors + erasures
		for (int trial = 0; trial < 40; ++trial) {
			const std::vector<int> original = RandomStream(random, c.dataCount, c.ecCount);
			// The damage goes up to 4 past the budget; there a refusal is accepted, but a reported
			// success must still have restored the original.
			for (int errors = 0; 2 * errors <= budget + 4; ++errors)
				for (int erasures = 0; 2 * errors + erasures <= budget + 4 && erasures <= c.ecCount; ++erasures) {
					std::vector<int> stream = original;
					const std::vector<int> erased = Spoil(random, stream, errors, erasures);
					const bool corrected = CorrectCodewords(stream, erased, c.ecCount);
					if (2 * errors + erasures <= budget) {
						EXPECT_TRUE(corrected) << c.ecCount << " " << errors << " " << erasures;
						EXPECT_EQ(stream, original);
					} else if (corrected) {
						EXPECT_EQ(stream, original) << "miscorrected " << c.ecCount << " " << errors << " " << erasures;
					}
				}
		}
	}
}

TEST(ReedSolomon929, RefusesStreamsItCannotVerify)
{
	std::mt19937 random(7);
	std::vector<int> stream = RandomStream(random, 10, 4);
	EXPECT_FALSE(CorrectCodewords(stream, std::vector<int>{0, 1, 2}, 4)) << "more erasures than the margin";
	EXPECT_FALSE(CorrectCodewords(stream, std::vector<int>{99}, 4)) << "an erasure outside the stream";
	std::vector<int> outOfField = stream;
	outOfField[3] = 929;
	EXPECT_FALSE(CorrectCodewords(outOfField, {}, 4));
	// Three codewords can't even hold the 4 EC codewords asked for.
	std::vector<int> tooShort(3, 0);
	EXPECT_FALSE(CorrectCodewords(tooShort, {}, 4));
}

} // namespace
