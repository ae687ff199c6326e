/*
 * Turns the text dump of the zint program into module rows and draws those as bit matrices for the
 * reader tests. ZintModules makes rows of equal width, which Render relies on when it scales them,
 * adds the white border and hands the upright picture to Turn. Turn and TurnPoint share one
 * mapping, so a test can predict where a pixel lands. Tilt takes a finished matrix and rotates it
 * by an arbitrary angle.
 */
#include "ZintSymbol.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace pdf417_test {

Modules ZintModules(const std::vector<std::string>& args)
{
	std::vector<std::string> argv = {"zint", "-b", "55", "--dump"};
	argv.insert(argv.end(), args.begin(), args.end());
	std::string out;
	EXPECT_EQ(testing_support::RunCapture(argv, out), 0) << "zint failed";

	Modules rows;
	std::size_t width = 0;
	std::istringstream lines(out);
	for (std::string line; std::getline(lines, line);) {
		std::vector<bool> row;
		std::istringstream tokens(line);
		for (std::string hex; tokens >> hex;) {
			// Whole bytes are two hex digits; a row that ends inside a byte ends with a single digit.
			const unsigned value = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
			// The highest bit is the leftmost module: "A8" gives 10101000, and a lone "A" gives
			// 1010.
			for (int bit = 4 * static_cast<int>(hex.size()) - 1; bit >= 0; --bit)
				row.push_back(((value >> bit) & 1U) != 0);
		}
		// A blank line is no symbol row; kept, it would add a white row to the picture.
		if (row.empty())
			continue;
		for (std::size_t x = row.size(); x > 0; --x)
			if (row[x - 1]) {
				width = std::max(width, x);
				break;
			}
		rows.push_back(std::move(row));
	}
	// The dump pads rows to whole bytes; the stop pattern ends in a bar, so the last bar ends the row.
	for (auto& row : rows)
		row.resize(width);
	return rows;
}

// Maps pixel indices, not edges, hence the -1. In a 10 by 4 picture one turn takes (0, 0) to (3,
// 0) and (9, 0) to (3, 9).
Corner TurnPoint(Corner p, int width, int height, int quarterTurns)
{
	switch (quarterTurns & 3) {
	case 1:
		return {height - 1 - p.y, p.x};
	case 2:
		return {width - 1 - p.x, height - 1 - p.y};
	case 3:
		return {p.y, width - 1 - p.x};
	default:
		return p;
	}
}

ZXing::BitMatrix Turn(const ZXing::BitMatrix& matrix, int quarterTurns)
{
	const int w = matrix.width();
	const int h = matrix.height();
	const bool swap = (quarterTurns & 1) != 0;
	ZXing::BitMatrix turned(swap ? h : w, swap ? w : h);
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
			if (matrix.get(x, y)) {
				const Corner p = TurnPoint({x, y}, w, h, quarterTurns);
				turned.set(p.x, p.y);
			}
	return turned;
}

ZXing::BitMatrix Tilt(const ZXing::BitMatrix& matrix, double degrees)
{
	const double a = degrees * 3.14159265358979323846 / 180;
	const double c = std::cos(a), s = std::sin(a);
	const int w = matrix.width(), h = matrix.height();
	// The diagonal is the longest extent at any angle, so no corner is cut off: 300 by 100 gives
	// 317 + 8 = 325.
	const int size = static_cast<int>(std::ceil(std::hypot(w, h))) + 8;
	ZXing::BitMatrix tilted(size, size);
	for (int y = 0; y < size; ++y)
		for (int x = 0; x < size; ++x) {
			// Back from the turned picture into the source, about both centres.
			const double dx = x - size / 2.0, dy = y - size / 2.0;
			// Rounding down matters left of and above the source: a plain cast would turn -0.5
			// into 0 and widen the edge.
			const int sx = static_cast<int>(std::floor(c * dx + s * dy + w / 2.0));
			const int sy = static_cast<int>(std::floor(-s * dx + c * dy + h / 2.0));
			if (sx >= 0 && sy >= 0 && sx < w && sy < h && matrix.get(sx, sy))
				tilted.set(x, y);
		}
	return tilted;
}

ZXing::BitMatrix Render(const Modules& modules, const Rendering& how)
{
	// Without modules only the quiet border is drawn.
	const int columns = modules.empty() ? 0 : static_cast<int>(modules.front().size());
	const int width = columns * how.moduleWidth + 2 * how.quiet;
	const int height = static_cast<int>(modules.size()) * how.rowHeight + 2 * how.quiet;
	ZXing::BitMatrix upright(width, height);
	// Loops over the symbol without its border, so the divisions stay inside `modules`. At 2
	// pixels per module and a border of 4, x = 5 belongs to module 2 and is set at 9.
	for (int y = 0; y < height - 2 * how.quiet; ++y) {
		const auto& row = modules[static_cast<std::size_t>(y / how.rowHeight)];
		for (int x = 0; x < width - 2 * how.quiet; ++x)
			if (row[static_cast<std::size_t>(x / how.moduleWidth)])
				upright.set(x + how.quiet, y + how.quiet);
	}
	return Turn(upright, how.quarterTurns);
}

} // namespace pdf417_test
