#include "LocalAverageBinarizer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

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

bool LocalAverageBlackBytes(GrayImage grey, uint8_t* out, uint8_t black)
{
	const int width = int(grey.width);
	const int height = int(grey.height);
	if (!grey.data || width < kMinSize || height < kMinSize)
		return false;
	const int blocksX = (width + kBlock - 1) >> kBlockShift;
	const int blocksY = (height + kBlock - 1) >> kBlockShift;
	const std::vector<int> points = BlockBlackPoints(grey, blocksX, blocksY);
	for (int by = 0; by < blocksY; ++by) {
		const int top = std::min(by << kBlockShift, height - kBlock);
		const int cy = std::clamp(by, 2, blocksY - 3);
		for (int bx = 0; bx < blocksX; ++bx) {
			const int left = std::min(bx << kBlockShift, width - kBlock);
			const int cx = std::clamp(bx, 2, blocksX - 3);
			int sum = 0;
			for (int y = cy - 2; y <= cy + 2; ++y)
				for (int x = cx - 2; x <= cx + 2; ++x)
					sum += points[std::size_t(y) * std::size_t(blocksX) + std::size_t(x)];
			const int threshold = sum / 25;
			for (int y = 0; y < kBlock; ++y) {
				const std::size_t offset = std::size_t(top + y) * grey.width + std::size_t(left);
				for (int x = 0; x < kBlock; ++x)
					out[offset + std::size_t(x)] = grey.data[offset + std::size_t(x)] <= threshold ? black : 0;
			}
		}
	}
	return true;
}

} // namespace vestrel
