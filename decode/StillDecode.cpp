#include "StillDecode.h"

#include "AttemptGrays.h"
#include "ThoroughStage.h"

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
		MarkPoints(kit::WritableTopDownView(painted), outcome.points);
	observer(attempt, outcome, shown);
}

/// Whether the caller's deadline has passed, which then counts as the failure of the whole: no attempt begins
/// after it.
bool Expired(const DecodeOptions& options, FailureFold& failures)
{
	if (!options.deadline.Passed())
		return false;
	failures.Consider({FailureReason::Timeout, "the time limit passed before every attempt ran"});
	return true;
}

/// The thorough attempts after the five found nothing; their points are in the loaded picture's pixels already.
void RunThorough(StillResult& result, AttemptGrays& greys, const DecodeOptions& options, DecodeBuffers& buffers,
				 const AttemptObserver& observer, FailureFold& failures)
{
	// Attempt 1 decodes the loaded size: its grey image is the loaded picture's, kept by the owner.
	const GrayImage loaded = greys.For(1);
	if (!loaded.data)
		return;
	int number = kStillAttempts;
	for (const ThoroughAttempt& attempt : ThoroughAttempts(loaded.width, loaded.height)) {
		if (Expired(options, failures))
			return;
		GrayImage size;
		result.outcome = RunThoroughAttempt(attempt, loaded, options, buffers, size);
		const DecodeOutcome& outcome = result.outcome;
		result.attempts.push_back({size.width, size.height, attempt.name, attempt.scale, outcome.failure});
		failures.Consider(outcome.failure);
		if (observer) {
			kit::Picture painted = greys.Loaded().Copy();
			MarkPoints(kit::WritableTopDownView(painted), outcome.points);
			observer(number, outcome, painted);
		}
		if (outcome.success()) {
			result.attempt = number;
			result.name = attempt.name;
			result.scale = attempt.scale;
			result.points = outcome.points;
			return;
		}
		++number;
	}
}

} // namespace

StillResult DecodeStillPicture(kit::Picture loaded, const DecodeOptions& options, const AttemptObserver& observer)
{
	StillResult result;
	AttemptGrays greys(std::move(loaded), bool(observer));
	DecodeBuffers buffers;
	FailureFold failures;
	for (int attempt = 0; attempt < kStillAttempts; ++attempt) {
		if (Expired(options, failures)) {
			result.failure = failures.Result(false);
			return result;
		}
		const GrayImage grey = greys.For(attempt);
		result.outcome = DecodeGray(grey, options, &buffers);
		const DecodeOutcome& outcome = result.outcome;
		result.attempts.push_back({grey.width, grey.height, {}, StillAttemptScale(attempt), outcome.failure});
		failures.Consider(outcome.failure);
		if (observer)
			ShowAttempt(observer, attempt, outcome, greys);
		if (outcome.success()) {
			result.attempt = attempt;
			result.scale = StillAttemptScale(attempt);
			for (const MarkedPoint& point : outcome.points)
				result.points.push_back(greys.ToLoaded(point));
			return result;
		}
	}
	if (options.choices.thorough && !options.plugin)
		RunThorough(result, greys, options, buffers, observer, failures);
	result.failure = failures.Result(result.attempt >= 0);
	return result;
}

StillResult DecodeThoroughPicture(kit::Picture loaded, const DecodeOptions& options)
{
	StillResult result;
	AttemptGrays greys(std::move(loaded), false);
	DecodeBuffers buffers;
	FailureFold failures;
	if (!options.plugin)
		RunThorough(result, greys, options, buffers, {}, failures);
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
