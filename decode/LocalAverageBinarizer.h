#pragma once
// The reader library's local-average binarisation, remade here because the installed library does not export
// it: the thorough stage hands its black matrix to our own PDF417 decoder, and the finder census counts on it.

#include "GrayImage.h"

#include <cstdint>
#include <vector>

namespace vestrel {

/// The thresholds of the local-average binarisation, one per 8 × 8 block: the mean of the 5 × 5 blocks around it,
/// so that shade and uneven light do not swallow a symbol. A pixel is black when its grey is at most its block's.
class LocalAverageThresholds
{
public:
	/// None for a picture under 40 pixels wide or high, where blocks make no sense.
	explicit LocalAverageThresholds(GrayImage grey);

	bool empty() const { return m_thresholds.empty(); }
	/// Block columns and rows: the last of each lies flush with the picture's edge, over its neighbour's pixels.
	int blocksX() const { return m_blocksX; }
	int blocksY() const { return m_blocksY; }
	/// The threshold of block (bx, by).
	int Block(int bx, int by) const { return m_thresholds[std::size_t(by) * std::size_t(m_blocksX) + std::size_t(bx)]; }
	/// The block column whose threshold pixel column x takes: the last block's where it overlaps its neighbour.
	int BlockOfColumn(uint32_t x) const { return x >= m_lastLeft ? m_blocksX - 1 : int(x >> 3); }
	/// The same for pixel rows.
	int BlockOfRow(uint32_t y) const { return y >= m_lastTop ? m_blocksY - 1 : int(y >> 3); }

private:
	int m_blocksX = 0;
	int m_blocksY = 0;
	uint32_t m_lastLeft = 0; ///< first pixel column of the last block column
	uint32_t m_lastTop = 0;
	std::vector<uint8_t> m_thresholds;
};

/// Binarises `grey` by its LocalAverageThresholds; writes `black` or 0 per pixel, rows packed, into `out` of
/// width × height bytes. False, with `out` untouched, for a picture under 40 pixels wide or high.
[[nodiscard]] bool LocalAverageBlackBytes(GrayImage grey, uint8_t* out, uint8_t black);

/// The same with thresholds made of `grey` already, which must not be empty.
void LocalAverageBlackBytes(GrayImage grey, const LocalAverageThresholds& thresholds, uint8_t* out, uint8_t black);

/// Whether pixel (x, y) is black by thresholds made of `grey`.
inline bool LocalAverageBlack(GrayImage grey, const LocalAverageThresholds& thresholds, uint32_t x, uint32_t y)
{
	return grey.data[std::size_t(y) * grey.width + x] <=
		   thresholds.Block(thresholds.BlockOfColumn(x), thresholds.BlockOfRow(y));
}

} // namespace vestrel
