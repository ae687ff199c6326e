#include "StillDecode.h"

#include "Luminance.h"
#include "StillAttempts.h"

#include "kit/BilinearRows.h"
#include "kit/BmpReader.h"
#include "kit/PixelBuffer.h"
#include "kit/PixelView.h"

#include <array>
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
	/// With `releasable` (the loaded picture itself, when nobody paints the attempts), the picture is let go as
	/// soon as the doubled grey image holds all that the later attempts need.
	StillGreys(const kit::Picture& loaded, kit::Picture* releasable)
		: m_loaded(loaded), m_width(loaded.width()), m_height(loaded.height()), m_releasable(releasable)
	{
	}

	/// The loaded picture's grey image, made on first use and kept: the shrinking attempts sample it.
	GreyImage Loaded()
	{
		if (!m_loadedReady && m_width != 0) {
			if (m_doubled)
				TakeFromDoubled();
			else {
				m_loadedGrey.reserve(std::size_t{m_width} * m_height);
				FillGray(kit::TopDownView(m_loaded), {m_loadedGrey.data(), m_loadedGrey.size()});
			}
			m_loadedReady = true;
		}
		return {m_width ? m_loadedGrey.data() : nullptr, m_width, m_height};
	}

	/// The grey image of the bilinear resampling: each resampled row is turned grey as it is made.
	GreyImage Bilinear(uint32_t width, uint32_t height)
	{
		m_scratch.reserve(std::size_t{width} * height);
		{
			kit::BilinearRows rows(m_loaded, width, height);
			std::vector<uint8_t> line(std::size_t{width} * 3);
			for (uint32_t y = 0; y < height; ++y) {
				rows.Row(y, line.data());
				FillGrayRow24(line.data(), m_scratch.data() + std::size_t{height - 1 - y} * width, width);
			}
		}
		m_doubled = uint64_t{width} == uint64_t{m_width} * 2 && uint64_t{height} == uint64_t{m_height} * 2;
		if (m_doubled && m_releasable)
			*m_releasable = kit::Picture();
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
	// Doubling places every even stored row and column exactly on a source pixel, whose colour (and so
	// grey) it keeps: top-down row t of the loaded grey image is every other byte of doubled row 2t + 1.
	// Each row is written no later than it is read, so the doubled image shrinks in place.
	void TakeFromDoubled()
	{
		uint8_t* grey = m_scratch.data();
		const std::size_t doubledWidth = std::size_t{m_width} * 2;
		for (uint32_t t = 0; t < m_height; ++t) {
			const uint8_t* from = grey + (2 * std::size_t{t} + 1) * doubledWidth;
			uint8_t* to = grey + std::size_t{t} * m_width;
			for (uint32_t i = 0; i < m_width; ++i)
				to[i] = from[2 * std::size_t{i}];
		}
		m_loadedGrey = std::move(m_scratch);
		m_doubled = false;
	}

	const kit::Picture& m_loaded;
	const uint32_t m_width;
	const uint32_t m_height;
	kit::Picture* const m_releasable;
	kit::PixelBuffer m_loadedGrey;
	bool m_loadedReady = false;
	kit::PixelBuffer m_scratch;
	bool m_doubled = false; ///< m_scratch holds the doubled grey image, from which the loaded one can be taken
};

/// Whether an attempt runs on a resampled picture: a refused resampling leaves the loaded size.
bool Resamples(const kit::Picture& loaded, const AttemptTarget& target)
{
	return target.mode && kit::ResampleAccepted(loaded, target.width, target.height) &&
		   (target.width != loaded.width() || target.height != loaded.height());
}

/// The grey image of one attempt; `resampled` as Resamples said while the loaded picture was there.
GreyImage AttemptGrey(StillGreys& greys, bool resampled, const AttemptTarget& target)
{
	if (!resampled)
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

// The attempts; `releasable` is the loaded picture when it may be let go early.
StillResult RunAttempts(const kit::Picture& loaded, kit::Picture* releasable, DoDecodeFn plugin, TextMode mode,
						const AttemptObserver& observer)
{
	StillResult result;
	const uint32_t width = loaded.width(), height = loaded.height();
	std::array<bool, kStillAttempts> resampled{};
	for (int attempt = 0; attempt < kStillAttempts; ++attempt)
		resampled[std::size_t(attempt)] = Resamples(loaded, StillAttemptTarget(attempt, width, height));
	StillGreys greys(loaded, observer ? nullptr : releasable);
	DecodeBuffers buffers;
	for (int attempt = 0; attempt < kStillAttempts; ++attempt) {
		const AttemptTarget target = StillAttemptTarget(attempt, width, height);
		const GreyImage grey = AttemptGrey(greys, resampled[std::size_t(attempt)], target);
		result.outcome = DecodeGrey(grey, plugin, mode, DecodeSettings::Still, &buffers);
		result.width = grey.width;
		result.height = grey.height;
		const DecodeOutcome& outcome = result.outcome;
		result.attempts.push_back({grey.width, grey.height, outcome.reason, outcome.detail});
		if (MoreTelling(result.reason, outcome.reason) != result.reason) {
			result.reason = outcome.reason;
			result.detail = outcome.detail;
		}
		if (observer)
			ShowAttempt(observer, attempt, result.outcome, loaded, target);
		if (result.outcome.success) {
			result.attempt = attempt;
			result.reason = FailureReason::None;
			result.detail.clear();
			break;
		}
	}
	return result;
}

} // namespace

StillResult DecodeStillPicture(const kit::Picture& loaded, DoDecodeFn plugin, TextMode mode,
							   const AttemptObserver& observer)
{
	return RunAttempts(loaded, nullptr, plugin, mode, observer);
}

StillResult DecodeStillPicture(kit::Picture&& loaded, DoDecodeFn plugin, TextMode mode, const AttemptObserver& observer)
{
	kit::Picture own = std::move(loaded);
	return RunAttempts(own, &own, plugin, mode, observer);
}

StillResult DecodeStillFile(const std::filesystem::path& path, DoDecodeFn plugin, TextMode mode,
							const AttemptObserver& observer)
{
	// Read once: every scale starts from the same loaded pixels, which no attempt changes.
	return DecodeStillPicture(kit::LoadBmp(path), plugin, mode, observer);
}

} // namespace vestrel
