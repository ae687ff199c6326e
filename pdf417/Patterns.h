#pragma once
// The start and stop patterns and the codeword width: the facts every PDF417 reading measures against.

#include <array>
#include <cstddef>

namespace vestrel::pdf417 {

/// Modules in one codeword, and in the start pattern.
inline constexpr int kCodewordModules = 17;

/// Module widths of the start pattern's eight elements, its wide bar first.
inline constexpr std::array<int, 8> kStartPattern{8, 1, 1, 1, 1, 1, 1, 3};
/// Module widths of the stop pattern's nine elements, its wide bar first.
inline constexpr std::array<int, 9> kStopPattern{7, 1, 1, 3, 1, 1, 1, 2, 1};

/// The sums of neighbouring elements ("t-values") of `Count` + 1 elements from `first` on: edge-to-similar-edge
/// distances, which bar growth and ink spread leave alone.
template <std::size_t Count, std::size_t N>
constexpr std::array<int, Count> PairSums(const std::array<int, N>& pattern, std::size_t first)
{
	std::array<int, Count> sums{};
	for (std::size_t k = 0; k < Count; ++k)
		sums[k] = pattern[first + k] + pattern[first + k + 1];
	return sums;
}

/// The modules of the elements from `first` on.
template <std::size_t N>
constexpr int ModulesFrom(const std::array<int, N>& pattern, std::size_t first)
{
	int sum = 0;
	for (std::size_t k = first; k < N; ++k)
		sum += pattern[k];
	return sum;
}

static_assert(ModulesFrom(kStartPattern, 0) == kCodewordModules);

} // namespace vestrel::pdf417
