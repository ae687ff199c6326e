#pragma once
// Whether a picture shows any edge a symbol could be made of: the thorough stage costs several times the five
// attempts, and on a picture of shading and noise alone (a blank wall, a dark webcam frame, a defocused shot) it
// reads nothing.

#include "GrayImage.h"

namespace vestrel {

/// False only for a picture of noise and shading: its quietest quarter of 16 × 16 blocks at the level of sensor
/// noise, and no block with an oriented edge (the difference of its gradient structure tensor's eigenvalues) or
/// an energy standing out from that quarter. Pictures of more than 2 megapixels are judged at half the size, as
/// the thorough stage reads them; pictures of fewer than 64 blocks always show edges.
bool ShowsEdges(GrayImage grey);

} // namespace vestrel
