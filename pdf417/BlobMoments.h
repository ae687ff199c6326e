#pragma once
// The area moments of a blob, and the bar they describe: robust against stray pixels and any turn.

#include <cstdint>
#include <optional>

namespace vestrel::pdf417 {

/// Sums over the pixels of one blob, gathered span by span while it is filled.
struct BlobMoments
{
	// Exact integer sums, cheap per span: with s = left + right and w the span's width, a span adds
	// w·s/2 to Σx and, since Σx² over it is w·s²/4 + (w³ − w)/12, w·s² and w³ to the two sums below.
	std::int64_t n = 0;    ///< pixels
	std::int64_t sx2 = 0;  ///< 2 Σx
	std::int64_t sy = 0;   ///< Σy
	std::int64_t sws2 = 0; ///< Σ w·s²
	std::int64_t sw3 = 0;  ///< Σ w³
	std::int64_t sxy2 = 0; ///< 2 Σxy
	std::int64_t syy = 0;  ///< Σy²

	/// Adds the pixels left..right of row y.
	void AddSpan(int left, int right, int y)
	{
		const std::int64_t w = right - left + 1, s = left + right, row = y;
		const std::int64_t ws = w * s;
		n += w;
		sx2 += ws;
		sy += row * w;
		sws2 += ws * s;
		sw3 += w * w * w;
		sxy2 += row * ws;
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

} // namespace vestrel::pdf417
