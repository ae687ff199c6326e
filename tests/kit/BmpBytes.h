#pragma once
// Bitmap files as bytes for tests: built from parts, or edited from files ImageMagick wrote.

#include "kit/Picture.h"

#include <cstdint>
#include <vector>

namespace kit_test {

using Bytes = std::vector<uint8_t>;

/// Little-endian fields at a byte offset.
uint32_t Get32(const Bytes& b, std::size_t at);
uint16_t Get16(const Bytes& b, std::size_t at);
void Put32(Bytes& b, std::size_t at, uint32_t v);
void Put16(Bytes& b, std::size_t at, uint16_t v);

/// Parts of a file with a 14-byte file header and a 40-byte information header.
struct BmpParts
{
	int32_t width = 1;
	int32_t height = 1;
	uint16_t bitCount = 24;
	uint32_t compression = 0;
	uint32_t colorsUsed = 0;
	std::vector<vestrel::kit::Rgb> palette;
	std::vector<uint32_t> masks; ///< written right after the information header
	Bytes pixels;                ///< pixel data exactly as they go into the file
};
Bytes BuildBmp(const BmpParts& parts);

/// Offsets of the fields of a file with the 14-byte header and a Windows information header.
enum Field : std::size_t {
	kFileSizeAt = 2,
	kPixelOffsetAt = 10,
	kHeaderSizeAt = 14,
	kWidthAt = 18,
	kHeightAt = 22,
	kBitCountAt = 28,
	kCompressionAt = 30,
	kColorsUsedAt = 46,
	kMasksAt = 54,
};

/// The same file with an information header of `newSize` bytes (cut or zero-extended), followed by
/// the first `trailingMasks` masks of the old header; the offsets are fixed up.
Bytes ResizeInfoHeader(const Bytes& file, uint32_t newSize, int trailingMasks = 0);
/// The information header and what follows, without the 14-byte file header.
Bytes StripFileHeader(const Bytes& file);
/// An uncompressed file rewritten with its rows in top-down order and a negative height.
Bytes MakeTopDown(const Bytes& file);
/// An uncompressed 4 or 8-bit file rewritten as RLE4 or RLE8, using encoded and absolute runs.
Bytes CompressRle(const Bytes& file);

} // namespace kit_test
