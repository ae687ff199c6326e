#include "pdf417/EdgeCodeword.h"

#include "pdf417/CodewordLookup.h"
#include "pdf417/Patterns.h"

#include <array>
#include <cmath>

namespace vestrel::pdf417 {

namespace {

/// The six t-values in modules, when every one lies close to a whole number.
bool TValues(const double* e, std::array<int, 6>& t)
{
	double sum = 0;
	for (int k = 0; k < 8; ++k) {
		if (e[k] <= 0)
			return false;
		sum += e[k];
	}
	for (int k = 0; k < 6; ++k) {
		const double modules = kCodewordModules * (e[k] + e[k + 1]) / sum;
		t[static_cast<std::size_t>(k)] = static_cast<int>(std::lround(modules));
		if (std::abs(modules - t[static_cast<std::size_t>(k)]) > 0.42)
			return false;
	}
	return true;
}

} // namespace

int ReadEdgeCodeword(const double* elements, int& clusterIndex)
{
	std::array<int, 6> t{};
	if (!TValues(elements, t))
		return -1;
	int found = -1, foundCluster = -1;
	// The t-values fix every width once the first bar's is chosen; the cluster tables pick among them.
	for (int w0 = 1; w0 <= 6; ++w0) {
		std::array<int, 8> w{};
		w[0] = w0;
		int sum = w0;
		bool fits = true;
		for (std::size_t k = 1; k < 7 && fits; ++k) {
			w[k] = t[k - 1] - w[k - 1];
			fits = w[k] >= 1 && w[k] <= 6;
			sum += w[k];
		}
		w[7] = kCodewordModules - sum;
		if (!fits || w[7] < 1 || w[7] > 6)
			continue;
		const int cluster = (w[0] - w[2] + w[4] - w[6] + 18) % 9;
		if (cluster % 3 != 0 || (clusterIndex >= 0 && cluster != 3 * clusterIndex))
			continue;
		char digits[8];
		for (std::size_t k = 0; k < 8; ++k)
			digits[k] = static_cast<char>('0' + w[k]);
		const int value = LookupCodeword(digits, cluster);
		if (value == 0)
			continue;
		if (found >= 0 && (found != value - 1 || foundCluster != cluster / 3))
			return -1;
		found = value - 1;
		foundCluster = cluster / 3;
	}
	if (found >= 0)
		clusterIndex = foundCluster;
	return found;
}

bool IsStopPatternStart(const double* elements)
{
	std::array<int, 6> t{};
	// The stop pattern's first eight elements, read as if they were a codeword.
	constexpr std::array<int, 6> kStopStart = PairSums<6>(kStopPattern, 0);
	static_assert(kStopStart == std::array<int, 6>{8, 2, 4, 4, 2, 2});
	return TValues(elements, t) && t == kStopStart;
}

} // namespace vestrel::pdf417
