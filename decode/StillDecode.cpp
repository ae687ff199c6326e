#include "StillDecode.h"

#include "Luminance.h"
#include "StillAttempts.h"

#include "kit/BilinearRows.h"
#include "kit/BmpReader.h"
#include "kit/PixelBuffer.h"
#include "kit/PixelView.h"

#include <new>
#include <vector>

namespace vestrel {

static_assert(kStillAttempts == 5);

namespace {

/// The grey images of one file's attempts, made straight from the loaded picture: the scaled colour
/// pictures are never needed for decoding. Two buffers serve all five attempts.
class StillGreys
{
public:
	explicit StillGreys(const kit::Picture& loaded) : m_loaded(loaded) {}

	/// The loaded picture's grey image, made on first use and kept: the shrinking attempts sample it.
	GreyImage Loaded()
	{
		const uint32_t width = m_loaded.width(), height = m_loaded.height();
		if (!m_loadedReady && !m_loaded.empty()) {
			m_loadedGrey.reserve(std::size_t{width} * height);
			FillGray(kit::TopDownView(m_loaded), {m_loadedGrey.data(), m_loadedGrey.size()});
			m_loadedReady = true;
		}
		return {m_loaded.empty() ? nullptr : m_loadedGrey.data(), width, height};
	}

	/// The grey image of the bilinear resampling: each resampled row is turned grey as it is made.
	GreyImage Bilinear(uint32_t width, uint32_t height)
	{
		m_scratch.reserve(std::size_t{width} * height);
		kit::BilinearRows rows(m_loaded, width, height);
		std::vector<uint8_t> line(std::size_t{width} * 3);
		for (uint32_t y = 0; y < height; ++y) {
			rows.Row(y, line.data());
			FillGrayRow24(line.data(), m_scratch.data() + std::size_t{height - 1 - y} * width, width);
		}
		return {m_scratch.data(), width, height};
	}

	/// The grey image of the nearest-pixel resampling: the same pixels picked from the loaded grey image
	/// (a palette index and its grey travel together).
	GreyImage Nearest(uint32_t width, uint32_t height)
	{
		const GreyImage loaded = Loaded();
		m_scratch.reserve(std::size_t{width} * height);
		const std::vector<uint32_t> columns = kit::NearestTaps(loaded.width, width);
		const std::vector<uint32_t> rows = kit::NearestTaps(loaded.height, height);
		for (uint32_t y = 0; y < height; ++y) {
			// Stored row y is the top-down row height − 1 − y, and likewise in the source.
			const uint8_t* from = loaded.data + std::size_t{loaded.height - 1 - rows[y]} * loaded.width;
			uint8_t* to = m_scratch.data() + std::size_t{height - 1 - y} * width;
			for (uint32_t x = 0; x < width; ++x)
				to[x] = from[columns[x]];
		}
		return {m_scratch.data(), width, height};
	}

private:
	const kit::Picture& m_loaded;
	kit::PixelBuffer m_loadedGrey;
	bool m_loadedReady = false;
	kit::PixelBuffer m_scratch;
};

/// Whether an attempt runs on a resampled picture: a refused resampling leaves the loaded size.
bool Resamples(const kit::Picture& loaded, const AttemptTarget& target)
{
	return target.mode && kit::ResampleAccepted(loaded, target.width, target.height) &&
		   (target.width != loaded.width() || target.height != loaded.height());
}

GreyImage AttemptGrey(StillGreys& greys, const kit::Picture& loaded, const AttemptTarget& target)
{
	if (!Resamples(loaded, target))
		return greys.Loaded();
	try {
		return *target.mode == kit::ResampleMode::Bilinear ? greys.Bilinear(target.width, target.height)
														   : greys.Nearest(target.width, target.height);
	} catch (const std::bad_alloc&) {
		// As a resampling refused for want of memory: the attempt runs at the loaded size.
		return greys.Loaded();
	}
}

/// The attempt's picture as it is painted, marks drawn, handed to the observer.
void ShowAttempt(const AttemptObserver& observer, int attempt, const DecodeOutcome& outcome, const kit::Picture& loaded,
				 const AttemptTarget& target)
{
	kit::Picture painted;
	if (Resamples(loaded, target))
		painted = kit::Resampled(loaded, target.width, target.height, *target.mode);
	else if (!outcome.points.empty())
		painted = loaded.Copy(); // the loaded picture stays unmarked for the attempts after this one
	const kit::Picture& shown = painted.empty() ? loaded : painted;
	if (!painted.empty())
		MarkPointsBottomUp(painted, outcome.points);
	observer(attempt, outcome, shown);
}

} // namespace

StillResult DecodeStillFile(const std::filesystem::path& path, DoDecodeFn plugin, bool utf8,
							const AttemptObserver& observer)
{
	StillResult result;
	// Read once: every scale starts from the same loaded pixels, which no attempt changes.
	const kit::Picture loaded = kit::LoadBmp(path);
	StillGreys greys(loaded);
	DecodeBuffers buffers;
	for (int attempt = 0; attempt < kStillAttempts; ++attempt) {
		const AttemptTarget target = StillAttemptTarget(attempt, loaded.width(), loaded.height());
		result.outcome = DecodeGrey(AttemptGrey(greys, loaded, target), plugin, utf8, DecodeSettings::Still, &buffers);
		if (observer)
			ShowAttempt(observer, attempt, result.outcome, loaded, target);
		if (result.outcome.success) {
			result.attempt = attempt;
			break;
		}
	}
	return result;
}

} // namespace vestrel
