#pragma once
// Values of the byte image and word-at-a-time scans along its rows. Blobs are mostly long runs of one
// colour and symbol rows long runs of modules, so eight pixels are looked at per step where they fit.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vestrel::pdf417 {

inline constexpr unsigned char kBlack = 1;
/// A black pixel already taken into a blob while regions are found; read as black everywhere else.
inline constexpr unsigned char kFilled = 2;

namespace rowscan {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

inline std::uint64_t Load8(const unsigned char* p)
{
	std::uint64_t v;
	std::memcpy(&v, p, sizeof v);
	return v;
}

/// High bit set in exactly the bytes of v that are zero.
inline std::uint64_t ZeroBytes(std::uint64_t v)
{
	constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
	return ~(((v & low7) + low7) | v | low7);
}

/// High bit set in exactly the bytes of v that are not `value`.
inline std::uint64_t OtherBytes(std::uint64_t v, unsigned char value)
{
	return ~ZeroBytes(v ^ (kEveryByte * value)) & kHighBits;
}

} // namespace rowscan

/// First column of the run of kBlack bytes through x (row[x] is kBlack).
inline int RunStartLeft(const unsigned char* row, int x)
{
	int left = x;
	while (left >= 8) {
		const std::uint64_t other = rowscan::OtherBytes(rowscan::Load8(row + left - 8), kBlack);
		if (other != 0)
			return left - std::countl_zero(other) / 8;
		left -= 8;
	}
	while (left > 0 && row[left - 1] == kBlack)
		--left;
	return left;
}

/// Last column of the run of kBlack bytes through x (row[x] is kBlack) in a row of `width` pixels.
inline int RunEndRight(const unsigned char* row, int x, int width)
{
	int right = x;
	while (right + 8 < width) {
		const std::uint64_t other = rowscan::OtherBytes(rowscan::Load8(row + right + 1), kBlack);
		if (other != 0)
			return right + std::countr_zero(other) / 8;
		right += 8;
	}
	while (right + 1 < width && row[right + 1] == kBlack)
		++right;
	return right;
}

/// First kBlack column in [from, to], or to + 1. Whole words are read even for short ranges (the bytes
/// past `to` are ignored) as long as they lie before `imageEnd`.
inline int NextBlack(const unsigned char* row, int from, int to, const unsigned char* imageEnd)
{
	if (to - from >= 64) { // inside a solid blob the neighbour rows are long stretches of filled pixels
		const void* found = std::memchr(row + from, kBlack, static_cast<std::size_t>(to - from + 1));
		return found ? static_cast<int>(static_cast<const unsigned char*>(found) - row) : to + 1;
	}
	int c = from;
	while (c <= to && row + c + 8 <= imageEnd) {
		std::uint64_t black = rowscan::ZeroBytes(rowscan::Load8(row + c) ^ rowscan::kEveryByte);
		const int remaining = to - c + 1;
		if (remaining < 8)
			black &= (std::uint64_t{1} << (8 * remaining)) - 1;
		if (black != 0)
			return c + std::countr_zero(black) / 8;
		c += 8;
	}
	while (c <= to && row[c] != kBlack)
		++c;
	return c;
}

/// Marks the run [first, last) kFilled with a few overlapping stores whatever its length, so short
/// runs of varying length cost no mispredicted loop exits.
inline void MarkFilled(unsigned char* first, unsigned char* last)
{
	constexpr std::uint64_t allFilled = rowscan::kEveryByte * kFilled;
	const std::ptrdiff_t n = last - first;
	if (n >= 8) {
		for (unsigned char* p = first; p + 8 < last; p += 8)
			std::memcpy(p, &allFilled, 8);
		std::memcpy(last - 8, &allFilled, 8);
	} else if (n >= 4) {
		std::memcpy(first, &allFilled, 4);
		std::memcpy(last - 4, &allFilled, 4);
	} else if (n >= 2) {
		std::memcpy(first, &allFilled, 2);
		std::memcpy(last - 2, &allFilled, 2);
	} else if (n == 1) {
		*first = kFilled;
	}
}

/// Turns every kFilled byte of [first, last) back into kBlack. The bytes are 0, 1 or 2, so every
/// non-zero byte becomes 1; in blocks of 16 the compiler does that with a few vector instructions.
inline void RestoreFilled(unsigned char* first, unsigned char* last)
{
	for (; last - first >= 16; first += 16)
		for (int k = 0; k < 16; ++k)
			first[k] = first[k] != 0 ? kBlack : 0;
	for (; first != last; ++first)
		*first = *first != 0 ? kBlack : 0;
}

/// Number of pixels from x (inclusive) towards `last` (inclusive, step `dir` = 1 or -1) whose
/// blackness (non-zero) is `black`.
inline int SameColourRun(const unsigned char* row, int x, int last, int dir, bool black)
{
	int length = 0;
	if (dir > 0) {
		while (x + 7 <= last) {
			const std::uint64_t zero = rowscan::ZeroBytes(rowscan::Load8(row + x));
			const std::uint64_t other = black ? zero : ~zero & rowscan::kHighBits;
			if (other != 0)
				return length + std::countr_zero(other) / 8;
			x += 8;
			length += 8;
		}
		while (x <= last && (row[x] != 0) == black) {
			++x;
			++length;
		}
		return length;
	}
	while (x - 7 >= last) {
		const std::uint64_t zero = rowscan::ZeroBytes(rowscan::Load8(row + x - 7));
		const std::uint64_t other = black ? zero : ~zero & rowscan::kHighBits;
		if (other != 0)
			return length + std::countl_zero(other) / 8;
		x -= 8;
		length += 8;
	}
	while (x >= last && (row[x] != 0) == black) {
		--x;
		++length;
	}
	return length;
}

} // namespace vestrel::pdf417
