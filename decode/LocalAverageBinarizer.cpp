#include "LocalAverageBinarizer.h"

#include <algorithm>
#include <cstddef>

namespace vestrel {

namespace {

constexpr int kBlockShift = 3;
constexpr int kBlock = 1 << kBlockShift;
constexpr int kMinSize = kBlock * 5;
constexpr int kMinDynamicRange = 24;

/// One black point per block: its mean, or for a flat block a guess leaning on its neighbours, so that the
/// inside of a large dark module stays dark.
std::vector<int> BlockBlackPoints(GrayImage grey, int blocksX, int blocksY)
{
	const int width = int(grey.width);
	const int height = int(grey.height);
	std::vector<int> points(std::size_t(blocksX) * std::size_t(blocksY));
	for (int by = 0; by < blocksY; ++by) {
		const int top = std::min(by << kBlockShift, height - kBlock);
		for (int bx = 0; bx < blocksX; ++bx) {
			const int left = std::min(bx << kBlockShift, width - kBlock);
			int sum = 0;
			int low = 255;
			int high = 0;
			for (int y = 0; y < kBlock; ++y) {
				const uint8_t* row = grey.data + std::size_t(top + y) * grey.width + std::size_t(left);
				for (int x = 0; x < kBlock; ++x) {
					sum += row[x];
					low = std::min<int>(low, row[x]);
					high = std::max<int>(high, row[x]);
				}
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
	for (int by = 0; by < m_blocksY; ++by) {
		const int cy = std::clamp(by, 2, m_blocksY - 3);
		for (int bx = 0; bx < m_blocksX; ++bx) {
			const int cx = std::clamp(bx, 2, m_blocksX - 3);
			int sum = 0;
			for (int y = cy - 2; y <= cy + 2; ++y)
				for (int x = cx - 2; x <= cx + 2; ++x)
					sum += points[std::size_t(y) * std::size_t(m_blocksX) + std::size_t(x)];
			// A mean of grey values: it fits a byte.
			m_thresholds[std::size_t(by) * std::size_t(m_blocksX) + std::size_t(bx)] = uint8_t(sum / 25);
		}
	}
}

bool LocalAverageBlackBytes(GrayImage grey, uint8_t* out, uint8_t black)
{
	const LocalAverageThresholds thresholds(grey);
	if (thresholds.empty())
		return false;
	LocalAverageBlackBytes(grey, thresholds, out, black);
	return true;
}

void LocalAverageBlackBytes(GrayImage grey, const LocalAverageThresholds& thresholds, uint8_t* out, uint8_t black)
{
	const int width = int(grey.width);
	const int height = int(grey.height);
	for (int by = 0; by < thresholds.blocksY(); ++by) {
		const int top = std::min(by << kBlockShift, height - kBlock);
		for (int bx = 0; bx < thresholds.blocksX(); ++bx) {
			const int left = std::min(bx << kBlockShift, width - kBlock);
			const int threshold = thresholds.Block(bx, by);
			for (int y = 0; y < kBlock; ++y) {
				const std::size_t offset = std::size_t(top + y) * grey.width + std::size_t(left);
				for (int x = 0; x < kBlock; ++x)
					out[offset + std::size_t(x)] = grey.data[offset + std::size_t(x)] <= threshold ? black : 0;
			}
		}
	}
}

} // namespace vestrel
