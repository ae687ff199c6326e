#pragma once
// Hiding a symbol that was found, so that the next run of the chain finds another one.

#include "decode/DecodePicture.h"
#include "kit/Picture.h"

#include <vector>

namespace vestrel {

/// A rectangle of the picture seen from the top: columns [left, right), rows [top, bottom).
struct Area
{
	uint32_t left = 0, top = 0, right = 0, bottom = 0;
	bool Contains(MarkedPoint p) const
	{
		return p.x >= float(left) && p.x <= float(right) && p.y >= float(top) && p.y <= float(bottom);
	}
};

/// The area a symbol covers: the box of its reported points (for a 1-D code, a line across its
/// bars), grown on each side while the next line beyond it still crosses dark parts of the symbol,
/// then by a small margin. Coordinates are the picture's own, row 0 at the top.
Area SymbolArea(const kit::Picture& picture, const std::vector<MarkedPoint>& points);

/// Fills the area with the background around it: the per-channel median of a thin ring outside it.
void PaintOver(kit::Picture& picture, const Area& area);

} // namespace vestrel
