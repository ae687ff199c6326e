/*
 * Packs six of a pattern's widths into one number and finds it by binary search in the table of
 * its cluster.
 */
#include "pdf417/CodewordLookup.h"
#include "pdf417/CodewordTables.h"

#include <algorithm>

namespace vestrel::pdf417 {

int PatternKey(int w1, int w2, int w3, int w4, int w5, int w6)
{
	int pair = 0;
	// Numbers the (w1, w2) pairs without gaps: sum 3 gives 1 and 2, sum 4 gives 3 to 5.
	switch (w1 + w2) {
	case 3:
		pair = w2;
		break;
	case 4:
		pair = w2 + 2;
		break;
	case 5:
		pair = w2 + 5;
		break;
	case 6:
		pair = w2 + 9;
		break;
	case 7:
		pair = w2 + 14;
		break;
	case 8:
		pair = w2 + 19;
		break;
	case 9:
		pair = w2 + 23;
		break;
	default:
		pair = 0;
		break;
	}
	// For widths 1 to 6 the last four terms reach at most 1295, so the factor 1400 keeps pairs
	// apart.
	return 1400 * pair + 216 * (w3 - 1) + 36 * (w4 - 1) + 6 * (w5 - 1) + (w6 - 1);
}

int LookupCodeword(const char* digits, int cluster)
{
	const ClusterTable* table = nullptr;
	switch (cluster) {
	case 0:
		table = &g_clusterTable0;
		break;
	case 3:
		table = &g_clusterTable3;
		break;
	case 6:
		table = &g_clusterTable6;
		break;
	default:
		return 0;
	}
	// The first and last digits take no part in the match.
	const int key = PatternKey(digits[1] - '0', digits[2] - '0', digits[3] - '0', digits[4] - '0', digits[5] - '0',
							   digits[6] - '0');
	const auto found = std::lower_bound(table->begin(), table->end(), key,
										[](const ClusterEntry& entry, int k) { return entry.key < k; });
	return found != table->end() && found->key == key ? found->value : 0;
}

} // namespace vestrel::pdf417
