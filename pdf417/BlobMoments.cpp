/*
 * Turns the pixel sums of a filled blob into a rectangle with the same centre, axis and spread, by
 * way of the eigenvalues of its covariance matrix.
 */
#include "pdf417/BlobMoments.h"

#include <cmath>

namespace vestrel::pdf417 {

std::optional<BarShape> BarOf(const BlobMoments& m)
{
	if (m.n < 16)
		return std::nullopt;
	const double n = static_cast<double>(m.n);
	BarShape bar;
	bar.cx = static_cast<double>(m.sx2) / (2 * n);
	bar.cy = static_cast<double>(m.sy) / n;
	// The widths of the spans add up to n, so sw3 - n is Σ(w³ − w).
	const double sxx = static_cast<double>(m.sws2) / 4 + static_cast<double>(m.sw3 - m.n) / 12;
	// Pixel centres: a rectangle of side s has variance (s² − 1) / 12 along it.
	const double a = sxx / n - bar.cx * bar.cx + 1.0 / 12;
	const double b = static_cast<double>(m.sxy2) / (2 * n) - bar.cx * bar.cy;
	const double c = static_cast<double>(m.syy) / n - bar.cy * bar.cy + 1.0 / 12;
	const double half = (a + c) / 2;
	const double spread = std::sqrt((a - c) * (a - c) / 4 + b * b);
	const double along = half + spread;
	const double across = half - spread;
	// One row of 16 pixels gives along = 256/12 and across = 1/12, hence length 16 and width 1.
	if (across <= 0)
		return std::nullopt;
	const double angle = 0.5 * std::atan2(2 * b, a - c);
	bar.ux = std::cos(angle);
	bar.uy = std::sin(angle);
	bar.length = std::sqrt(12 * along);
	bar.width = std::sqrt(12 * across);
	return bar;
}

} // namespace vestrel::pdf417
