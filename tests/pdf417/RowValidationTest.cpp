#include "pdf417/RowValidation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vestrel::pdf417::ValidateRow;

namespace {

/// A scan line's run list: optional leading white, the given module widths scaled by `module`
/// pixels, then a terminating 0 and spare room.
std::vector<unsigned char> Runs(const std::vector<int>& widths, int module, bool leadingWhite, int& r)
{
	std::vector<unsigned char> runs;
	if (leadingWhite) {
		runs.push_back(0);
		runs.push_back(5);
	}
	for (const int w : widths)
		runs.push_back(static_cast<unsigned char>(w * module));
	r = static_cast<int>(runs.size());
	runs.push_back(0);
	return runs;
}

const std::vector<int> kStart = {8, 1, 1, 1, 1, 1, 1, 3};
const std::vector<int> kCluster0A = {3, 1, 1, 1, 1, 1, 3, 6}; // value 0
const std::vector<int> kCluster0B = {2, 1, 5, 1, 4, 1, 1, 2}; // value 928
const std::vector<int> kCluster3 = {5, 1, 1, 1, 1, 1, 2, 5};  // value 0

std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
	std::vector<int> all;
	for (const auto& p : parts)
		all.insert(all.end(), p.begin(), p.end());
	return all;
}

TEST(ValidateRow, TurnsACleanLineIntoItsRowString)
{
	for (const int module : {1, 2, 3, 5}) {
		int r = 0;
		// The stop bar and one pixel of the space after it are left over and ignored.
		auto runs = Runs(Join({kStart, kCluster0A, kCluster0B, {7, 1}}), module, true, r);
		ASSERT_TRUE(ValidateRow(runs.data(), r, 3)) << module;
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(runs.data())), "3111113621514112");
	}
}

TEST(ValidateRow, ChecksTheClusterOfTheRowIndex)
{
	int r = 0;
	auto runs = Runs(Join({kStart, kCluster3, {7}}), 2, false, r);
	auto copy = runs;
	EXPECT_FALSE(ValidateRow(runs.data(), r, 0));
	EXPECT_TRUE(ValidateRow(copy.data(), r, 4));
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.data())), "51111125");
}

TEST(ValidateRow, RejectsBrokenLines)
{
	struct Case
	{
		const char* what;
		std::vector<int> widths;
		int module;
	};
	const Case cases[] = {
		{"no start pattern", Join({kCluster0A, kCluster0A}), 3},
		{"a group that is not 17 modules", Join({kStart, {3, 1, 1, 1, 1, 1, 3, 9}, {7}}), 2},
		{"a codeword of another cluster in the middle", Join({kStart, kCluster0A, kCluster3, kCluster0B}), 2},
		{"fewer than eight runs from the first wide one", {1, 1, 8, 1, 1, 1}, 1},
		{"no run of eight pixels", {1, 2, 3, 4, 5, 6, 7, 1, 1}, 1},
	};
	for (const Case& c : cases) {
		int r = 0;
		auto runs = Runs(c.widths, c.module, false, r);
		EXPECT_FALSE(ValidateRow(runs.data(), r, 0)) << c.what;
	}
}

TEST(ValidateRow, StartPatternAloneGivesTheEmptyString)
{
	int r = 0;
	auto runs = Runs(Join({kStart, {7, 1, 1}}), 3, true, r);
	ASSERT_TRUE(ValidateRow(runs.data(), r, 0));
	EXPECT_EQ(runs[0], 0);
}

TEST(ValidateRow, GroupOfRunsThatWrappedToZeroFails)
{
	// Runs of exactly 256 pixels are recorded as 0; such a group has no width to measure with.
	int r = 0;
	auto runs = Runs(Join({kStart, {0, 0, 0, 0, 0, 0, 0, 0}}), 1, false, r);
	EXPECT_FALSE(ValidateRow(runs.data(), r, 0));
}

} // namespace
