#pragma once
// The area moments of a blob, and the bar they describe: robust against stray pixels and any turn.

#include <cstdint>
#include <optional>

namespace pdf417 {

/// Sums over the pixels of one blob, gathered span by span while it is filled.
struct BlobMoments
{
	// Exact integer sums: cheaper per span than floating point, and no rounding.
	std::int64_t n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;

	/// Adds the pixels left..right of row y.
	void AddSpan(int left, int right, int y)
	{
		const std::int64_t w = right - left + 1;
		const std::int64_t x1 = left, x2 = right, row = y;
		const std::int64_t sumX = (x1 + x2) * w / 2;
		// Σ x² over left..right, from the closed form of Σ k².
		const std::int64_t sumXX = (x2 * (x2 + 1) * (2 * x2 + 1) - (x1 - 1) * x1 * (2 * x1 - 1)) / 6;
		n += w;
		sx += sumX;
		sy += row * w;
		sxx += sumXX;
		sxy += row * sumX;
		syy += row * row * w;
	}
};

/// A solid rectangle with the blob's centre, axis and second moments.
struct BarShape
{
	double cx = 0, cy = 0; ///< centre
	double ux = 0, uy = 0; ///< unit vector along the long side
	double length = 0;     ///< long side
	double width = 0;      ///< short side
};

/// The rectangle whose moments match the blob's; nothing for blobs too small to measure.
std::optional<BarShape> BarOf(const BlobMoments& moments);

} // namespace pdf417
