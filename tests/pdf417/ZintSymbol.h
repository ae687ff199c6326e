#pragma once
// PDF417 symbols drawn by zint, as module rows and as scaled, turned bit matrices.

#include <ZXing/BitMatrix.h>

#include <string>
#include <vector>

namespace pdf417_test {

/// One symbol row per entry, one module per element, true = black.
using Modules = std::vector<std::vector<bool>>;

/// Runs zint -b 55 --dump with the extra arguments and returns the module rows.
Modules ZintModules(const std::vector<std::string>& args);

/// How a module matrix becomes pixels.
struct Rendering
{
	int moduleWidth = 2;  ///< pixels per module across a row
	int rowHeight = 6;    ///< pixels per symbol row
	int quiet = 4;        ///< white border in pixels on every side
	int quarterTurns = 0; ///< clockwise quarter turns: 0, 1, 2 or 3
};

/// The symbol scaled and turned into a bit matrix (set bit = black).
ZXing::BitMatrix Render(const Modules& modules, const Rendering& how);

/// The matrix turned by `degrees` (clockwise positive) about its centre into a larger white matrix,
/// nearest pixel, as a tilted print would binarise.
ZXing::BitMatrix Tilt(const ZXing::BitMatrix& matrix, double degrees);

/// The same matrix turned clockwise by the given quarter turns.
ZXing::BitMatrix Turn(const ZXing::BitMatrix& matrix, int quarterTurns);

/// The four corners of an axis-aligned pixel rectangle after the same turn as Render:
/// top-left, top-right, bottom-right, bottom-left of the upright rectangle.
struct Corner
{
	int x;
	int y;
};
Corner TurnPoint(Corner p, int width, int height, int quarterTurns);

} // namespace pdf417_test
