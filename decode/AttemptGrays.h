#pragma once
// The pictures of the still procedure's attempts, owned in one place.

#include "DecodePicture.h"
#include "GrayImage.h"
#include "ImageSampling.h"
#include "StillAttempts.h"

#include "kit/Picture.h"
#include "kit/PixelBuffer.h"

#include <array>

namespace vestrel {

/// The loaded picture and the grey images of its five attempts, made straight from it: the scaled colour
/// pictures are never needed for decoding. Two buffers serve all five attempts.
class AttemptGrays
{
public:
	/// With `keepPicture` (someone paints the attempts) the loaded picture stays; otherwise it is let go as
	/// soon as the grey images hold all that the later attempts need.
	AttemptGrays(kit::Picture loaded, bool keepPicture);

	/// The grey image attempt 0-4 decodes, valid until the next call. A resampling refused, or short of
	/// memory, leaves the loaded size.
	GrayImage For(int attempt);

	/// What the attempt's picture is made of: the loaded picture, resampled when `target.mode` says how.
	const AttemptTarget& Target(int attempt) const { return m_targets[std::size_t(attempt)]; }
	/// The picture as loaded; empty once let go.
	const kit::Picture& Loaded() const { return m_loaded; }

	/// The loaded picture's grey image, as For(1) gives it, once the five attempts are over: every other
	/// picture is let go and the grey image kept in storage of its own size, so that the later stages, which
	/// make pictures of their own, do not hold these as well. A later For makes them again.
	GrayImage LoadedGrayAlone();

	/// Whether the image For last gave is the doubled one, from which the loaded picture's grey image is taken.
	bool Doubled() const { return m_doubled; }
	/// Lets the doubled image go while its attempt still reads its black matrix: the loaded grey image is taken
	/// from it in place and the rest of its storage given back. The image For gave is no longer valid; ToLoaded
	/// and Sampling still map its points.
	void ReleaseDoubled();

	/// A point of the grey image For last gave, in the loaded picture's own pixels (row 0 at the top).
	MarkedPoint ToLoaded(MarkedPoint point) const;
	/// Which of the loaded picture's pixels the image For last gave shows, pixel by pixel.
	ImageSampling Sampling(int attempt) const;

private:
	GrayImage LoadedGray();
	GrayImage Bilinear(uint32_t width, uint32_t height);
	GrayImage Nearest(uint32_t width, uint32_t height);

	kit::Picture m_loaded;
	const uint32_t m_width;
	const uint32_t m_height;
	const bool m_keepPicture;
	std::array<AttemptTarget, kStillAttempts> m_targets;
	kit::PixelBuffer m_loadedGray;
	bool m_loadedReady = false;
	kit::PixelBuffer m_scratch;
	bool m_doubled = false; ///< m_scratch holds the doubled grey image, from which the loaded one can be taken
	GrayImage m_last;       ///< what For gave last
};

} // namespace vestrel
