#pragma once
// What a bitmap's headers say about its pixels, checked against the file before anything is decoded.

#include "kit/Picture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vestrel::kit::bmp {

/// How the pixel data are stored; each has its own decoder.
enum class Encoding {
	Indexed, ///< 1, 4 or 8 bits of palette index, uncompressed
	Rle8,    ///< run-length encoded 8-bit indices
	Rle4,    ///< run-length encoded 4-bit indices
	Masked,  ///< 16 or 32 bits split by channel masks (plain 16 bits is 5-5-5)
	Bgr24,   ///< 24 bits, B, G, R
	Bgra32,  ///< plain 32 bits, B, G, R and a fourth byte taken as alpha
};

/// Channel masks of a masked encoding, in the order red, green, blue, alpha.
using Masks = std::array<uint32_t, 4>;

/// The decoded headers: everything the pixel decoders need, already validated.
struct Layout
{
	uint32_t width = 0;
	uint32_t height = 0;
	bool topDown = false; ///< the first row in the file is the top row
	int bitCount = 0;     ///< bits per pixel in the file
	Encoding encoding = Encoding::Bgr24;
	std::vector<Rgb> palette;    ///< the colour table of a 1, 4 or 8-bit file, as far as the file holds it
	Masks masks{};               ///< for Encoding::Masked
	std::size_t pixelOffset = 0; ///< start of the pixel data; always inside the file
};

/// Reads the file header (optional) and the information header; nullopt when they are unusable.
std::optional<Layout> ParseLayout(std::span<const uint8_t> file);
/// The same from the first bytes of a file of `fileSize` bytes; nullopt also when the headers or the colour
/// table reach past `head` (the whole file then answers).
std::optional<Layout> ParseLayout(std::span<const uint8_t> head, std::size_t fileSize);

/// Bytes of one file row, padded to 4 bytes.
std::size_t FileRowBytes(uint32_t width, int bitCount);

/// Whether `height` rows of `rowBytes` fit between `offset` and the file's end; the padding of the
/// last row may be missing, as some writers leave it out.
bool RowsFit(std::size_t fileSize, std::size_t offset, uint32_t width, uint32_t height, int bitCount);

/// Stored row of a picture for the file's row `fileRow` (counted from the first row in the file).
inline uint32_t StoredRowFor(const Layout& layout, uint32_t fileRow)
{
	return layout.topDown ? layout.height - 1 - fileRow : fileRow;
}

} // namespace vestrel::kit::bmp
