#pragma once
// How much a file's stored pixel data can decode to, stated once for every reader: a header that declares more
// pixels than its file can hold is refused before anything of that size is allocated, so that a few bytes cannot
// make a reader take hundreds of megabytes.

#include <cstdint>

namespace vestrel::kit {

/// The most bytes one stored byte gives, by the way the data are packed.
enum class Packing : uint64_t {
	Raw = 1,          ///< samples as they are (PNM, uncompressed TIFF)
	PackBits = 64,    ///< two bytes repeat one byte 128 times
	RunLength = 1024, ///< BMP's RLE, whose escapes skip rows: not a bound, but what real files stay under
	Deflate = 1032,   ///< PNG and TIFF: a match of 258 bytes in two bits
	Lzw = 4096,       ///< GIF and TIFF: a 12-bit code stands for at most 4096 bytes
};

/// Whether `storedBytes` of data packed this way can decode to `decodedBytes`.
constexpr bool CanHold(uint64_t storedBytes, uint64_t decodedBytes, Packing packing)
{
	return decodedBytes / static_cast<uint64_t>(packing) <= storedBytes;
}

} // namespace vestrel::kit
