#include "LocalAverageBinarizer.h"

#include "PixelLoop.h"

#include "platform/HugePages.h"

#include <algorithm>
#include <cstddef>

namespace vestrel {

namespace {

constexpr int kBlockShift = 3;
constexpr int kBlock = 1 << kBlockShift;
constexpr int kMinSize = kBlock * 5;
constexpr int kMinDynamicRange = 24;

/// Per pixel column of the band of kBlock rows from `band` on: the sum, the least and the most grey.
VESTREL_PIXEL_LOOP void BandColumns(const uint8_t* band, std::size_t stride, int width, uint16_t* __restrict sums,
									uint8_t* __restrict lows, uint8_t* __restrict highs)
{
	for (int x = 0; x < width; ++x) {
		sums[x] = band[x];
		lows[x] = band[x];
		highs[x] = band[x];
	}
	for (int y = 1; y < kBlock; ++y) {
		const uint8_t* __restrict row = band + std::size_t(y) * stride;
		for (int x = 0; x < width; ++x) {
			sums[x] = uint16_t(sums[x] + row[x]);
			lows[x] = std::min(lows[x], row[x]);
			highs[x] = std::max(highs[x], row[x]);
		}
	}
}

/// One black point per block: its mean, or for a flat block a guess leaning on its neighbours, so that the
/// inside of a large dark module stays dark. A block's sum, least and most grey come from its band's columns.
std::vector<int> BlockBlackPoints(GrayImage grey, int blocksX, int blocksY)
{
	const int width = int(grey.width);
	const int height = int(grey.height);
	std::vector<int> points(std::size_t(blocksX) * std::size_t(blocksY));
	std::vector<uint16_t> sums(grey.width);
	std::vector<uint8_t> lows(grey.width), highs(grey.width);
	for (int by = 0; by < blocksY; ++by) {
		const int top = std::min(by << kBlockShift, height - kBlock);
		BandColumns(grey.data + std::size_t(top) * grey.width, grey.width, width, sums.data(), lows.data(),
					highs.data());
		for (int bx = 0; bx < blocksX; ++bx) {
			const std::size_t left = std::size_t(std::min(bx << kBlockShift, width - kBlock));
			int sum = 0;
			int low = 255;
			int high = 0;
			for (std::size_t x = left; x < left + kBlock; ++x) {
				sum += sums[x];
				low = std::min<int>(low, lows[x]);
				high = std::max<int>(high, highs[x]);
			}
			int average = sum >> (2 * kBlockShift);
			if (high - low <= kMinDynamicRange) {
				average = low / 2;
				if (by > 0 && bx > 0) {
					const int at = by * blocksX + bx;
					const int neighbours = (points[std::size_t(at - blocksX)] + 2 * points[std::size_t(at - 1)] +
											points[std::size_t(at - blocksX - 1)]) /
										   4;
					if (low < neighbours)
						average = neighbours;
				}
			}
			points[std::size_t(by) * std::size_t(blocksX) + std::size_t(bx)] = average;
		}
	}
	return points;
}

/// A row binarised against its thresholds, one per pixel.
VESTREL_PIXEL_LOOP void ThresholdRow(const uint8_t* __restrict grey, const uint8_t* __restrict thresholds,
									 uint8_t* __restrict out, std::size_t width, uint8_t black)
{
	for (std::size_t x = 0; x < width; ++x)
		out[x] = grey[x] <= thresholds[x] ? black : 0;
}

} // namespace

LocalAverageThresholds::LocalAverageThresholds(GrayImage grey)
{
	const int width = int(grey.width);
	const int height = int(grey.height);
	if (!grey.data || width < kMinSize || height < kMinSize)
		return;
	m_blocksX = (width + kBlock - 1) >> kBlockShift;
	m_blocksY = (height + kBlock - 1) >> kBlockShift;
	m_lastLeft = uint32_t(std::min((m_blocksX - 1) << kBlockShift, width - kBlock));
	m_lastTop = uint32_t(std::min((m_blocksY - 1) << kBlockShift, height - kBlock));
	const std::vector<int> points = BlockBlackPoints(grey, m_blocksX, m_blocksY);
	m_thresholds.resize(points.size());
	// The 5 × 5 sums as sums of five column sums of five.
	const std::size_t columns = std::size_t(m_blocksX);
	std::vector<int> down(columns);
	for (int by = 0; by < m_blocksY; ++by) {
		const std::size_t cy = std::size_t(std::clamp(by, 2, m_blocksY - 3));
		const int* top = points.data() + (cy - 2) * columns;
		for (std::size_t x = 0; x < columns; ++x)
			down[x] = top[x] + top[x + columns] + top[x + 2 * columns] + top[x + 3 * columns] + top[x + 4 * columns];
		for (int bx = 0; bx < m_blocksX; ++bx) {
			const std::size_t cx = std::size_t(std::clamp(bx, 2, m_blocksX - 3));
			const int sum = down[cx - 2] + down[cx - 1] + down[cx] + down[cx + 1] + down[cx + 2];
			// A mean of grey values: it fits a byte.
			m_thresholds[std::size_t(by) * columns + std::size_t(bx)] = uint8_t(sum / 25);
		}
	}
}

bool LocalAverageBlackBytes(GrayImage grey, uint8_t* out, uint8_t black)
{
	const LocalAverageThresholds thresholds(grey);
	if (thresholds.empty())
		return false;
	// Every byte is written from here on; a picture too small for blocks never reaches here.
	PopulatePages(out, std::size_t{grey.width} * grey.height);
	LocalAverageBlackBytes(grey, thresholds, out, black);
	return true;
}

void LocalAverageBlackBytes(GrayImage grey, const LocalAverageThresholds& thresholds, uint8_t* out, uint8_t black)
{
	// Each pixel's threshold, spread along the row once per band of blocks; the last block takes the pixels it
	// shares with its neighbour, as BlockOfColumn says.
	std::vector<uint8_t> line(grey.width);
	int band = -1;
	for (uint32_t y = 0; y < grey.height; ++y) {
		if (const int by = thresholds.BlockOfRow(y); by != band) {
			band = by;
			for (uint32_t x = 0; x < grey.width; ++x)
				line[x] = uint8_t(thresholds.Block(thresholds.BlockOfColumn(x), by));
		}
		const std::size_t offset = std::size_t(y) * grey.width;
		ThresholdRow(grey.data + offset, line.data(), out + offset, grey.width, black);
	}
}

} // namespace vestrel
