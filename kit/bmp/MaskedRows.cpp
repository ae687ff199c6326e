/*
 * Turns 16 and 32-bit pixels with arbitrary channel masks into B, G, R rows. DecodeMasked builds
 * one Channel per mask, reads each pixel as a little-endian integer and lets the channels pick
 * their bytes from it. Scaling tables are filled before the loop, so no pixel costs a division.
 */
#include "Decoders.h"

#include "LittleEndian.h"

namespace vestrel::kit::bmp {

namespace {

/// One channel's mask, brought down to a byte: wide channels keep their top 8 bits, narrow ones
/// are scaled so that their largest value becomes 255.
class Channel
{
public:
	explicit Channel(uint32_t mask) : m_mask(mask)
	{
		// __builtin_ctz is undefined for 0, so an absent channel stops here.
		if (mask == 0)
			return;
		m_shift = __builtin_ctz(mask);
		m_bits = __builtin_popcount(mask);
		if (m_bits < 8) {
			// Rounds to nearest: with 5 bits max is 31, so 16 becomes (4080 + 15) / 31 = 132 and
			// 31 becomes 255.
			const uint32_t max = (1u << m_bits) - 1;
			for (uint32_t v = 0; v <= max; ++v)
				m_scale[v] = uint8_t((v * 255 + max / 2) / max);
		}
	}

	uint8_t operator()(uint32_t pixel) const
	{
		if (m_mask == 0)
			return 0;
		const uint32_t v = (pixel & m_mask) >> m_shift;
		return m_bits >= 8 ? uint8_t(v >> (m_bits - 8)) : m_scale[v];
	}

private:
	uint32_t m_mask;
	int m_shift = 0;
	int m_bits = 0;
	// Used for at most 7 bits, hence 128 entries; indexing relies on the mask's bits being
	// contiguous.
	uint8_t m_scale[128] = {};
};

} // namespace

Picture DecodeMasked(const Layout& layout, std::span<const uint8_t> file)
{
	if (!RowsFit(file.size(), layout.pixelOffset, layout.width, layout.height, layout.bitCount))
		return {};
	Picture picture = Picture::CreateForOverwrite(layout.width, layout.height);
	const bool withAlpha = layout.masks[3] != 0;
	if (picture.empty() || (withAlpha && !picture.addAlpha()))
		return {};
	const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]), alpha(layout.masks[3]);
	const std::size_t fileRow = FileRowBytes(layout.width, layout.bitCount);
	const std::size_t pixelBytes = layout.bitCount == 16 ? 2 : 4;
	for (uint32_t r = 0; r < layout.height; ++r) {
		const uint8_t* s = &file[layout.pixelOffset + r * fileRow];
		const uint32_t y = StoredRowFor(layout, r);
		uint8_t* d = picture.storedRow(y);
		for (uint32_t x = 0; x < layout.width; ++x, s += pixelBytes, d += 3) {
			const uint32_t v = pixelBytes == 2 ? U16(s) : U32(s);
			d[0] = blue(v);
			d[1] = green(v);
			d[2] = red(v);
			if (withAlpha)
				picture.setAlpha(x, y, alpha(v));
		}
	}
	return picture;
}

} // namespace vestrel::kit::bmp
