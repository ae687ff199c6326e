#pragma once
// The bilinear resampling one target row at a time, for callers that need each row only once.

#include "Picture.h"

#include <cstdint>
#include <memory>

namespace vestrel::kit {

/// Gives the rows that Resample(..., ResampleMode::Bilinear) would store, without keeping the picture.
class BilinearRows
{
public:
	/// `source` must outlive this object; the target size is not 0.
	BilinearRows(const Picture& source, uint32_t targetWidth, uint32_t targetHeight);
	~BilinearRows();
	BilinearRows(const BilinearRows&) = delete;
	BilinearRows& operator=(const BilinearRows&) = delete;

	/// Stored row y of the resampled picture as B, G, R bytes (3 × target width); in a palette picture
	/// each pixel has the colour of the palette entry the resampled picture would hold.
	void Row(uint32_t y, uint8_t* bgr);
	/// The same row counted from the top (row 0 is the top row), for callers that build top-down images.
	void TopDownRow(uint32_t t, uint8_t* bgr);

private:
	struct State;
	std::unique_ptr<State> m_state;
};

/// Whether the picture is 8-bit grey whose palette entry i is grey i (a grey camera frame, a grey PNG): resampled,
/// its colours stay greys that are their own palette entries.
bool IsGreyRamp(const Picture& picture);

/// The 2W × 2H bilinear doubling of a grey ramp picture as a top-down plane of one byte per pixel, each the byte
/// BilinearRows gives all three channels of: the same doubling without expanding colours or searching the palette
/// per pixel. `plane` holds 4 × W × H bytes; W and H are not 0.
void DoubleGreyPlane(const Picture& source, uint8_t* plane);

/// Doubling (target 2W × 2H) puts every even stored row and column exactly on a source pixel, whose colour it
/// keeps. So a top-down plane of one byte per pixel, computed pixel by pixel from the doubled rows, also holds
/// the source's own plane: this takes it out in place, leaving the source's W × H plane at its start.
void ShrinkDoubledPlane(uint8_t* plane, uint32_t sourceWidth, uint32_t sourceHeight);

} // namespace vestrel::kit
