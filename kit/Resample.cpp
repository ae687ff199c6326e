/*
 * Scales pictures and one-byte-per-pixel planes to a given size, always into storage separate from
 * the source. The picture path checks the target size first, makes a target in the source's format
 * with alpha where needed, then lets the sampler for the chosen mode fill it. Replacing a picture
 * in place builds on that path and moves the result in only on success. Planes are filled here
 * directly, through one table of source positions per axis.
 */
#include "Resample.h"

#include "resample/Sampling.h"

#include <new>

namespace vestrel::kit {

bool ResampleAccepted(const Picture& picture, uint32_t targetWidth, uint32_t targetHeight)
{
	if (picture.empty() || targetWidth == 0 || targetHeight == 0)
		return false;
	// The present size passes without asking CanCreate, since a picture of that size and format
	// already exists.
	if (targetWidth == picture.width() && targetHeight == picture.height())
		return true;
	return Picture::CanCreate(targetWidth, targetHeight, picture.bitsPerPixel(), picture.hasAlpha());
}

// The alpha plane, where there is one, follows the colour by nearest pixel in both modes:
// nothing reads it for decoding, and interpolating it would only cost time.
Picture Resampled(const Picture& picture, uint32_t targetWidth, uint32_t targetHeight, ResampleMode mode)
{
	if (!ResampleAccepted(picture, targetWidth, targetHeight))
		return {};
	if (targetWidth == picture.width() && targetHeight == picture.height())
		return picture.Copy();
	try {
		Picture target = picture.hasPalette() ? Picture::CreatePalette(targetWidth, targetHeight,
																	   picture.bitsPerPixel(), picture.palette())
											  : Picture::CreateForOverwrite(targetWidth, targetHeight);
		// Neither creator gives the target an alpha plane, so one is added before sampling; if
		// that is refused, the whole result is dropped rather than returned without its alpha.
		if (target.empty() || (picture.hasAlpha() && !target.addAlpha()))
			return {};
		if (mode == ResampleMode::Bilinear)
			resample::ResampleBilinear(picture, target);
		else
			resample::ResampleNearest(picture, target);
		return target;
	} catch (const std::bad_alloc&) {
		return {};
	}
}

std::vector<uint32_t> NearestTaps(uint32_t source, uint32_t target)
{
	std::vector<uint32_t> taps(target);
	// With no source positions to choose from, the table keeps its full length with every entry 0.
	if (source == 0)
		return taps;
	const float scale = resample::ScaleFactor(source, target);
	for (uint32_t t = 0; t < target; ++t)
		taps[t] = resample::TapAt(t, scale, source).near;
	return taps;
}

void NearestPlane(const uint8_t* source, uint32_t sourceWidth, uint32_t sourceHeight, uint8_t* target,
				  uint32_t targetWidth, uint32_t targetHeight)
{
	const std::vector<uint32_t> columns = NearestTaps(sourceWidth, targetWidth);
	const std::vector<uint32_t> rows = NearestTaps(sourceHeight, targetHeight);
	for (uint32_t y = 0; y < targetHeight; ++y) {
		// The taps count stored rows, from the bottom; the planes count from the top.
		const uint8_t* from = source + std::size_t{sourceHeight - 1 - rows[y]} * sourceWidth;
		// Both row numbers are mirrored: with heights 4 and 2, y = 0 fills target row 1, the
		// bottom one, from source row 3 − rows[0].
		uint8_t* to = target + std::size_t{targetHeight - 1 - y} * targetWidth;
		for (uint32_t x = 0; x < targetWidth; ++x)
			to[x] = from[columns[x]];
	}
}

bool Resample(Picture& picture, uint32_t targetWidth, uint32_t targetHeight, ResampleMode mode)
{
	if (!ResampleAccepted(picture, targetWidth, targetHeight))
		return false;
	// Unlike Resampled, this makes no copy for an unchanged size.
	if (targetWidth == picture.width() && targetHeight == picture.height())
		return true;
	Picture target = Resampled(picture, targetWidth, targetHeight, mode);
	if (target.empty())
		return false;
	// Old and new pixels exist together until this move, after which views and row pointers taken
	// from the picture earlier are no longer valid.
	picture = std::move(target);
	return true;
}

} // namespace vestrel::kit
