#include "EdgeEvidence.h"

#include "GrayScale.h"
#include "ThoroughStage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vestrel {

namespace {

constexpr uint32_t kBlock = 16;

// Measured on the 1,145 pictures that the thorough stage reads in bench/accuracy.sh and bench/wrong_text.sh (every
// symbology, inverted, shaded, blurred, noisy, small in 12 MP, on fabric and wood), against the energy of the
// picture's quietest quarter of blocks: the strongest block's edge is at least 2.5 times as strong, its energy at
// least 2.8 times. On photo-like scenes of shading and sensor noise (bench/compare.sh's, 40 seeds): at most 0.44
// and 1.62 times. The limits sit between, with room on both sides.
constexpr double kLeastEdge = 1.0;
constexpr double kLeastEnergy = 2.5;
// A quiet quarter above this (per pixel, the squared grey steps of both directions: noise of 8.7 grey levels) is no
// sensor noise but texture, or a symbol that fills the picture, whose blocks are all alike; bench/compare.sh's
// scenes are at 110.
constexpr double kMostNoise = 300;
// Fewer blocks than this: a symbol may fill the picture, and the thorough stage costs little there anyway.
constexpr std::size_t kLeastBlocks = 64;

struct Tensor
{
	int64_t xx = 0, yy = 0, xy = 0;
};

} // namespace

bool ShowsEdges(GrayImage grey)
{
	std::vector<uint8_t> halved;
	if (uint64_t{grey.width} * grey.height > kThoroughHalvingPixels) {
		halved = HalvedGray(grey);
		grey = {halved.data(), grey.width / 2, grey.height / 2};
	}
	// Central differences: the first and last row and column have none.
	const uint32_t across = grey.width > 2 ? (grey.width - 2) / kBlock : 0;
	const uint32_t down = grey.height > 2 ? (grey.height - 2) / kBlock : 0;
	if (std::size_t{across} * down < kLeastBlocks)
		return true;
	std::vector<Tensor> blocks(std::size_t{across} * down);
	const std::size_t width = grey.width;
	for (uint32_t y = 0; y < down * kBlock; ++y) {
		const uint8_t* row = grey.data + (y + 1) * width;
		const uint8_t* above = row - width;
		const uint8_t* below = row + width;
		Tensor* line = &blocks[std::size_t{y / kBlock} * across];
		for (uint32_t bx = 0; bx < across; ++bx) {
			int32_t xx = 0, yy = 0, xy = 0;
			for (uint32_t x = bx * kBlock + 1; x <= (bx + 1) * kBlock; ++x) {
				const int32_t gx = int32_t{row[x + 1]} - row[x - 1];
				const int32_t gy = int32_t{below[x]} - above[x];
				xx += gx * gx;
				yy += gy * gy;
				xy += gx * gy;
			}
			line[bx].xx += xx;
			line[bx].yy += yy;
			line[bx].xy += xy;
		}
	}
	constexpr double pixels = kBlock * kBlock;
	std::vector<double> energy(blocks.size());
	double strongestEdge = 0;
	for (std::size_t i = 0; i < blocks.size(); ++i) {
		const Tensor& t = blocks[i];
		energy[i] = double(t.xx + t.yy) / pixels;
		const double xx = double(t.xx), yy = double(t.yy), xy = double(t.xy);
		strongestEdge = std::max(strongestEdge, std::sqrt((xx - yy) * (xx - yy) + 4 * xy * xy) / pixels);
	}
	const double strongestEnergy = *std::max_element(energy.begin(), energy.end());
	const auto quarter = energy.begin() + std::ptrdiff_t(energy.size() / 4);
	std::nth_element(energy.begin(), quarter, energy.end());
	const double quiet = *quarter + 1;
	return quiet >= kMostNoise || strongestEdge >= kLeastEdge * quiet || strongestEnergy >= kLeastEnergy * quiet;
}

} // namespace vestrel
