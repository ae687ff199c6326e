#pragma once
// The bilinear resampling one target row at a time, for callers that need each row only once.

#include "Picture.h"

#include <cstdint>
#include <memory>

namespace kit {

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

private:
	struct State;
	std::unique_ptr<State> m_state;
};

} // namespace kit
