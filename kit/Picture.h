#pragma once
// The imaging kit's picture: the one owning pixel type every subsystem passes around.

#include "PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vestrel::kit {

/// One colour as the kit hands it out; the byte order of palettes and 24-bit pixels is B, G, R.
struct Rgb
{
	uint8_t red = 0;
	uint8_t green = 0;
	uint8_t blue = 0;
	friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// Largest pixel storage (rows and alpha plane) one picture may own; larger pictures are refused.
inline constexpr std::size_t kMaxPixelBytes = std::size_t{512} << 20;
/// Most pixels one picture may have, whatever its depth: every attempt keeps about a byte per pixel in
/// each of its grey image, luminance copy and bit matrices, so a 1-bit picture within the byte limit
/// could still take gigabytes to decode. This keeps the whole procedure near 1 GiB.
inline constexpr uint64_t kMaxPixels = 100'000'000;

/// Bytes of one stored row of `width` pixels at `bitsPerPixel`, padded to 4 bytes as bitmaps are.
std::size_t StoredRowBytes(uint32_t width, int bitsPerPixel);

/// Palette index of pixel x of a row of 1, 4 or 8 bits per pixel (leftmost pixel in the high bits), 0 at other
/// depths. Pictures and the views share it.
uint8_t RowIndex(const uint8_t* row, int bitsPerPixel, uint32_t x);
/// Writes palette index `index` as pixel x of a row of 1, 4 or 8 bits per pixel (leftmost pixel in the high
/// bits); other depths are left alone. Pictures and the writable views share it.
void SetRowIndex(uint8_t* row, int bitsPerPixel, uint32_t x, uint8_t index);
/// Colour of pixel x of a row, so that code reading through a view needs no picture: 1, 4 and 8 bits index
/// `palette` (indices beyond it read as black), 24 and 32 start with B, G, R; other depths read as black.
Rgb RowColour(const uint8_t* row, int bitsPerPixel, std::span<const Rgb> palette, uint32_t x);
/// Palette entry with the smallest sum of squared channel differences, the first on a tie; 0 for no palette.
uint8_t NearestIndex(std::span<const Rgb> palette, Rgb colour);

/// Empty, or width × height pixels at 1, 4 or 8 bits with a palette or at 24 bits (B, G, R),
/// with an optional alpha plane that every consumer ignores. Stored row 0 is the bottom row.
/// Pictures are large: they move, and are copied only by asking for Copy().
class Picture
{
public:
	Picture() = default;
	Picture(Picture&&) noexcept = default;
	Picture& operator=(Picture&&) noexcept = default;
	Picture(const Picture&) = delete;
	Picture& operator=(const Picture&) = delete;
	/// A picture with the same pixels, palette and alpha; empty when memory is short.
	Picture Copy() const;

	/// Whether a picture of this size and format stays within the pixel limit (and is not 0 wide or high).
	static bool CanCreate(uint32_t width, uint32_t height, int bitsPerPixel, bool alpha);

	/// A 24-bit picture of zeroed pixels; empty when a size is 0 or memory is over the limit.
	static Picture Create(uint32_t width, uint32_t height);
	/// Same, for callers that write every pixel at once: the pixels start undefined (row padding is zeroed).
	static Picture CreateForOverwrite(uint32_t width, uint32_t height);
	/// Same, for a reader whose rows come as its file's data do: no page is touched before a row is written, so that
	/// a file whose data end early costs only the rows it held. The writer fills the row padding too.
	static Picture CreateUnfilled(uint32_t width, uint32_t height);
	/// A 1, 4 or 8-bit palette picture of index 0 everywhere; empty when refused.
	static Picture CreatePalette(uint32_t width, uint32_t height, int bitsPerPixel, std::vector<Rgb> palette);
	/// A 24-bit picture with alpha from B, G, R, A pixels; source row i becomes stored row i.
	/// Empty when `source` is null or the picture cannot be created.
	static Picture FromBgra32(const uint8_t* source, uint32_t width, uint32_t height, std::size_t sourceRowBytes);

	bool empty() const { return m_width == 0; }
	uint32_t width() const { return m_width; }
	uint32_t height() const { return m_height; }
	int bitsPerPixel() const { return m_bpp; }
	bool hasPalette() const { return m_bpp <= 8 && !empty(); }
	const std::vector<Rgb>& palette() const { return m_palette; }

	/// Start of the stored rows and their length in bytes, for callers that copy whole rows.
	uint8_t* bits() { return m_bits.data(); }
	const uint8_t* bits() const { return m_bits.data(); }
	std::size_t stride() const { return m_stride; }
	uint8_t* storedRow(uint32_t y) { return m_bits.data() + y * m_stride; }
	const uint8_t* storedRow(uint32_t y) const { return m_bits.data() + y * m_stride; }

	/// Palette index of a pixel of a palette picture (0 for a 24-bit one).
	uint8_t index(uint32_t x, uint32_t y) const;
	void setIndex(uint32_t x, uint32_t y, uint8_t index);

	/// Colour of (x, y) in stored-row order; indices beyond the palette read as black.
	Rgb pixel(uint32_t x, uint32_t y) const;
	/// Sets (x, y); a palette picture takes the nearest palette entry.
	void setPixel(uint32_t x, uint32_t y, Rgb colour);
	/// Palette entry with the smallest sum of squared channel differences, the first on a tie.
	uint8_t nearestIndex(Rgb colour) const;

	bool hasAlpha() const { return !m_alpha.empty(); }
	/// Adds a fully opaque alpha plane (no-op when one exists); false when refused.
	bool addAlpha();
	uint8_t alpha(uint32_t x, uint32_t y) const
	{
		return hasAlpha() ? m_alpha.data()[std::size_t{y} * m_width + x] : 255;
	}
	void setAlpha(uint32_t x, uint32_t y, uint8_t a) { m_alpha.data()[std::size_t{y} * m_width + x] = a; }

	/// Mirrors top to bottom: stored rows i and height − 1 − i swap. No-op when empty.
	void Flip();
	/// Frees the pixels; the picture is empty afterwards.
	void Destroy() { *this = Picture(); }

private:
	// The alpha plane without its opaque fill, for callers that write every value.
	bool addAlphaForOverwrite();

	uint32_t m_width = 0;
	uint32_t m_height = 0;
	int m_bpp = 0;
	std::size_t m_stride = 0;
	PixelBuffer m_bits;
	PixelBuffer m_alpha;
	std::vector<Rgb> m_palette;
};

} // namespace vestrel::kit
