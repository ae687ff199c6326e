#pragma once
// The three PDF417 cluster tables (generated into CodewordTables.cpp by tools/gen_pdf417_tables.py).

#include <array>
#include <cstdint>

namespace vestrel::pdf417 {

/// One codeword of a cluster: the key of its bar-space pattern and its value plus one.
struct ClusterEntry
{
	std::int32_t key;
	std::int32_t value;
};

/// All 929 codewords of one cluster, sorted by ascending key.
using ClusterTable = std::array<ClusterEntry, 929>;

/// Cluster 0 (rows 0, 3, 6, ...).
extern const ClusterTable g_clusterTable0;
/// Cluster 3 (rows 1, 4, 7, ...).
extern const ClusterTable g_clusterTable3;
/// Cluster 6 (rows 2, 5, 8, ...).
extern const ClusterTable g_clusterTable6;

} // namespace vestrel::pdf417
