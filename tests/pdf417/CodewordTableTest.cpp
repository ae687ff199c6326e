/*
 * Checks the tables that turn a PDF417 bar pattern into a codeword, both against known rows and
 * against the rules that a binary search by key depends on. A pattern is eight bar and space
 * widths. PatternKey folds the middle six into a key, and each of the three cluster tables maps
 * keys to the codeword value plus 1, which leaves 0 free to mean that a pattern is not found.
 */
#include "pdf417/CodewordLookup.h"
#include "pdf417/CodewordTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

using namespace vestrel::pdf417;

namespace {

// Any cluster other than 0 and 3 gets the table of cluster 6, so the tests pass only 0, 3 or 6.
const ClusterTable& Table(int cluster)
{
	return cluster == 0 ? g_clusterTable0 : cluster == 3 ? g_clusterTable3 : g_clusterTable6;
}

std::string Digits(const std::array<int, 8>& widths)
{
	std::string s;
	for (const int w : widths)
		s.push_back(static_cast<char>('0' + w));
	return s;
}

TEST(ClusterTables, TellingRows)
{
	struct Row
	{
		int cluster;
		int value;
		std::array<int, 8> pattern;
		int key;
	};
	const Row rows[] = {
		{0, 0, {3, 1, 1, 1, 1, 1, 3, 6}, 2},       {0, 1, {4, 1, 1, 1, 1, 1, 4, 4}, 3},
		{0, 928, {2, 1, 5, 1, 4, 1, 1, 2}, 19708}, {3, 0, {5, 1, 1, 1, 1, 1, 2, 5}, 1},
		{3, 1, {6, 1, 1, 1, 1, 1, 3, 3}, 2},       {6, 0, {2, 1, 1, 1, 1, 1, 5, 5}, 4},
		{6, 1, {3, 1, 1, 1, 1, 1, 6, 3}, 5},
	};
	for (const Row& row : rows) {
		const auto& p = row.pattern;
		EXPECT_EQ(PatternKey(p[1], p[2], p[3], p[4], p[5], p[6]), row.key);
		const ClusterTable& table = Table(row.cluster);
		const auto entry =
			std::find_if(table.begin(), table.end(), [&](const ClusterEntry& e) { return e.key == row.key; });
		// Ends the test here if the key is missing, because the next line dereferences the entry.
		ASSERT_NE(entry, table.end());
		EXPECT_EQ(entry->value, row.value + 1);
		EXPECT_EQ(LookupCodeword(Digits(p).c_str(), row.cluster), row.value + 1);
	}
	EXPECT_EQ(g_clusterTable0.back().key, 19708);
	EXPECT_EQ(g_clusterTable3.front().key, 1);
}

TEST(ClusterTables, KeysAreSortedAndUniqueAndEveryValueOccursOnce)
{
	for (const int cluster : {0, 3, 6}) {
		const ClusterTable& table = Table(cluster);
		for (std::size_t i = 1; i < table.size(); ++i)
			ASSERT_LT(table[i - 1].key, table[i].key) << "cluster " << cluster << " entry " << i;
		// One counter per codeword value 0 to 928; the two asserts in the loop keep the index
		// inside it.
		std::array<int, 929> seen{};
		for (const ClusterEntry& e : table) {
			ASSERT_GE(e.value, 1);
			ASSERT_LE(e.value, 929);
			++seen[static_cast<std::size_t>(e.value - 1)];
		}
		EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; })) << "cluster " << cluster;
		// Every entry is found by its key.
		for (const ClusterEntry& e : table) {
			// The strict key order checked above makes this search valid, and since the key is in
			// the table the result is never end().
			const auto found = std::lower_bound(table.begin(), table.end(), e.key,
												[](const ClusterEntry& a, int k) { return a.key < k; });
			ASSERT_EQ(found->value, e.value);
		}
	}
}

TEST(LookupCodeword, UnknownPatternsGiveZero)
{
	// Patterns of the right cluster that the standard leaves unused.
	EXPECT_EQ(LookupCodeword("11112524", 0), 0);
	EXPECT_EQ(LookupCodeword("11114612", 3), 0);
	EXPECT_EQ(LookupCodeword("11111642", 6), 0);
	// A known pattern looked up in a cluster that is not 0, 3 or 6.
	EXPECT_EQ(LookupCodeword("31111136", 1), 0);
}

} // namespace
