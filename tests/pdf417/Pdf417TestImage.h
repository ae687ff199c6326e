#pragma once
// Small hand-drawn pictures for the detection stages.

#include <ZXing/BitMatrix.h>

namespace pdf417_test {

/// Sets the pixels of the inclusive rectangle [x0, x1] × [y0, y1].
inline void FillRect(ZXing::BitMatrix& m, int x0, int y0, int x1, int y1)
{
	for (int y = y0; y <= y1; ++y)
		for (int x = x0; x <= x1; ++x)
			m.set(x, y);
}

} // namespace pdf417_test
