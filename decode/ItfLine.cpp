#include "ItfLine.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace vestrel {

namespace {

// The standard asks for ten modules of quiet zone; printed labels often keep less, and six still tells the end
// of a symbol from a gap between two bars of it.
constexpr int kQuietModules = 6;
constexpr std::size_t kStart = 4; // narrow bar, space, bar, space
constexpr std::size_t kPair = 10; // five bars for the first digit, five spaces for the second between them
constexpr std::size_t kStop = 3;  // wide bar, narrow space, narrow bar
constexpr std::array<int, 5> kWeights{1, 2, 4, 7, 0};

/// Narrow-wide thresholds of bars ([0]) and spaces ([1]) in a run of elements beginning with a bar; zero when the
/// elements are no narrow and wide pair: a wide one more than four narrow ones, or bars and spaces of other sizes.
using Thresholds = std::array<int, 2>;

Thresholds PairThresholds(std::span<const uint16_t> view)
{
	std::array<int, 2> least{view[0], view[1]};
	std::array<int, 2> most = least;
	for (std::size_t i = 2; i < view.size(); ++i) {
		least[i % 2] = std::min<int>(least[i % 2], view[i]);
		most[i % 2] = std::max<int>(most[i % 2], view[i]);
	}
	const int spread = most[0] >= 2 * least[0] && most[1] >= 2 * least[1] ? 2 : 4;
	Thresholds result{};
	for (std::size_t i = 0; i < 2; ++i) {
		const std::size_t other = 1 - i;
		if (most[i] > 4 * (least[i] + 1) || most[i] > spread * most[other] || least[i] > spread * (least[other] + 1))
			return {};
		result[i] = std::max((least[i] + most[i]) / 2, least[i] * 3 / 2);
	}
	return result;
}

bool Valid(const Thresholds& t)
{
	return t[0] > 0 && t[1] > 0;
}

/// The digits of a symbol whose start pattern's first bar is run `start`, when every strict rule holds; empty
/// otherwise.
std::string ReadFrom(std::span<const uint16_t> runs, std::size_t start)
{
	const std::size_t count = runs.size();
	if (start + kStart + kPair + kStop >= count)
		return {};
	const std::span<const uint16_t> guard = runs.subspan(start, kStart);
	const int startModule = (guard[0] + guard[1] + guard[2] + guard[3]) / 4;
	const bool cutLeft = start == 1;
	if (!cutLeft && runs[start - 1] < kQuietModules * startModule)
		return {};
	// What lies in front counts as quiet zone once the start pattern has its own: text a module or two beyond that
	// is no part of the symbol.
	int left = 0;
	for (std::size_t i = 0; i < start; ++i)
		left += runs[i];
	Thresholds threshold = PairThresholds(runs.subspan(start + kStart, kPair));
	if (!Valid(threshold))
		return {};
	for (std::size_t i = 0; i < kStart; ++i)
		if (guard[i] > threshold[i % 2])
			return {};
	std::string digits;
	std::size_t at = start + kStart;
	for (; at + kPair <= count; at += kPair) {
		const std::span<const uint16_t> pair = runs.subspan(at, kPair);
		// The quiet zone after a stop pattern: the symbol ends here.
		if (pair[3] > threshold[1] * 3)
			break;
		std::array<int, 2> wide{};
		std::array<int, 2> value{};
		bool bad = false;
		for (std::size_t i = 0; i < kPair; ++i) {
			const int t = threshold[i % 2];
			bad |= pair[i] > t * 3 || pair[i] < t / 3;
			const bool isWide = pair[i] > t;
			wide[i % 2] += isWide;
			value[i % 2] += isWide ? kWeights[i / 2] : 0;
		}
		if (bad || wide[0] != 2 || wide[1] != 2)
			break;
		for (const int v : value)
			digits.push_back(char('0' + (v == 11 ? 0 : v)));
		// Thresholds follow the symbol along a line that crosses it slanted or in perspective.
		threshold = PairThresholds(pair);
		if (!Valid(threshold))
			return {};
	}
	if (at + kStop >= count)
		return {};
	const std::span<const uint16_t> stop = runs.subspan(at, kStop);
	if (stop[0] < threshold[0] || stop[1] > threshold[1] || stop[2] > threshold[0])
		return {};
	const bool cutRight = at + kStop == count - 1;
	const int right = runs[at + kStop];
	const int quiet = kQuietModules * (threshold[0] + threshold[1]) / 3;
	const bool quietBoth = std::min(left, right) > quiet;
	// A line that the picture cuts at both ends, about as far from the symbol on each side.
	const bool cutBoth = cutLeft && cutRight && std::max(left, right) < 2 * std::min(left, right) + 2;
	if (!quietBoth && !cutBoth)
		return {};
	return digits;
}

bool ReadsForward(std::span<const uint16_t> runs, std::string_view digits)
{
	for (std::size_t start = 1; start < runs.size(); start += 2)
		if (ReadFrom(runs, start) == digits)
			return true;
	return false;
}

} // namespace

bool ItfLineReads(std::span<const uint16_t> runs, std::string_view digits)
{
	if (digits.empty() || runs.size() < 2)
		return false;
	if (ReadsForward(runs, digits))
		return true;
	const std::vector<uint16_t> reversed(runs.rbegin(), runs.rend());
	return ReadsForward(reversed, digits);
}

} // namespace vestrel
