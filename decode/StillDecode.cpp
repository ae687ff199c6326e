#include "StillDecode.h"

#include "AttemptGrays.h"

#include "kit/BmpReader.h"
#include "kit/Resample.h"

namespace vestrel {

namespace {

/// The attempt's picture as it is painted, marks drawn, handed to the observer.
void ShowAttempt(const AttemptObserver& observer, int attempt, const DecodeOutcome& outcome, const AttemptGrays& greys)
{
	const kit::Picture& loaded = greys.Loaded();
	const AttemptTarget& target = greys.Target(attempt);
	kit::Picture painted;
	if (target.mode)
		painted = kit::Resampled(loaded, target.width, target.height, *target.mode);
	else if (!outcome.points.empty())
		painted = loaded.Copy(); // the loaded picture stays unmarked for the attempts after this one
	const kit::Picture& shown = painted.empty() ? loaded : painted;
	if (!painted.empty())
		MarkPointsBottomUp(painted, outcome.points);
	observer(attempt, outcome, shown);
}

} // namespace

StillResult DecodeStillPicture(kit::Picture loaded, const DecodeOptions& options, const AttemptObserver& observer)
{
	StillResult result;
	AttemptGrays greys(std::move(loaded), bool(observer));
	DecodeBuffers buffers;
	FailureFold failures;
	for (int attempt = 0; attempt < kStillAttempts; ++attempt) {
		const GrayImage grey = greys.For(attempt);
		result.outcome = DecodeGray(grey, options, &buffers);
		const DecodeOutcome& outcome = result.outcome;
		result.attempts.push_back({grey.width, grey.height, outcome.failure});
		failures.Consider(outcome.failure);
		if (observer)
			ShowAttempt(observer, attempt, outcome, greys);
		if (outcome.success()) {
			result.attempt = attempt;
			for (const MarkedPoint& point : outcome.points)
				result.points.push_back(greys.ToLoaded(point));
			break;
		}
	}
	result.failure = failures.Result(result.attempt >= 0);
	return result;
}

StillResult DecodeStillFile(const std::filesystem::path& path, const DecodeOptions& options,
							const AttemptObserver& observer)
{
	// Read once: every scale starts from the same loaded pixels, which no attempt changes.
	return DecodeStillPicture(kit::LoadBmp(path), options, observer);
}

} // namespace vestrel
