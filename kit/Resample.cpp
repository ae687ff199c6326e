#include "Resample.h"

#include "resample/Sampling.h"

#include <new>

namespace kit {

// The alpha plane, where there is one, follows the colour by nearest pixel in both modes:
// nothing reads it for decoding, and interpolating it would only cost time.
bool Resample(Picture& picture, uint32_t targetWidth, uint32_t targetHeight, ResampleMode mode)
{
	if (picture.empty() || targetWidth == 0 || targetHeight == 0)
		return false;
	if (targetWidth == picture.width() && targetHeight == picture.height())
		return true;
	try {
		Picture target = picture.hasPalette()
							 ? Picture::CreatePalette(targetWidth, targetHeight, picture.bitsPerPixel(), picture.palette())
							 : Picture::Create(targetWidth, targetHeight);
		if (target.empty() || (picture.hasAlpha() && !target.addAlpha()))
			return false;
		if (mode == ResampleMode::Bilinear)
			resample::ResampleBilinear(picture, target);
		else
			resample::ResampleNearest(picture, target);
		picture = std::move(target);
		return true;
	} catch (const std::bad_alloc&) {
		return false;
	}
}

} // namespace kit
