#pragma once
// For fuzzers: reading every stored byte of a decoded picture, so rows written short show up.

#include "kit/Picture.h"

#include <cstddef>

namespace kit_fuzz {

/// Sums every stored byte, and keeps the sum from being optimised away.
inline void ReadEveryStoredByte(const vestrel::kit::Picture& picture)
{
	unsigned sum = 0;
	const std::size_t bytes = picture.stride() * picture.height();
	for (std::size_t i = 0; i < bytes; ++i)
		sum += picture.bits()[i];
	volatile unsigned sink = sum;
	(void)sink;
}

} // namespace kit_fuzz
