#include "StillDecode.h"

#include "EdgeEvidence.h"
#include "LinearChecks.h"
#include "LinearCorroboration.h"
#include "ThoroughStage.h"

#include "kit/BmpReader.h"
#include "kit/PixelBuffer.h"
#include "kit/Resample.h"

#include <malloc.h>

namespace vestrel {

namespace {

// From a doubled image of this size (a picture of 2 MP) on, it is let go before the reader library's 2-D readers
// run: beside it, its black matrix and the copy of that matrix the library's PDF417 detector makes held a 12 MP
// photograph at 1.46 times ZXingReader's peak memory. Below, the three fit in a few megabytes, and reading the
// 1-D symbologies first would cost a picture with a QR Code a tenth more.
constexpr uint64_t kLetGoDoubledPixels = 8'000'000;

} // namespace

bool ThoroughWanted(const DecodeOptions& options)
{
	return options.choices.thorough && !options.plugin;
}

StillStages::StillStages(kit::Picture loaded, const DecodeOptions& options, AttemptObserver observer)
	: m_options(options), m_observer(std::move(observer)), m_greys(std::move(loaded), bool(m_observer))
{
}

bool StillStages::Expired()
{
	if (m_expired || !m_options.deadline.Passed())
		return m_expired;
	m_failures.Consider({FailureReason::Timeout, "the time limit passed before every attempt ran"});
	m_expired = true;
	return true;
}

void StillStages::Show(const AttemptReport& attempt, const DecodeOutcome& outcome)
{
	const kit::Picture& loaded = m_greys.Loaded();
	kit::Picture painted;
	if (attempt.number >= kStillAttempts) {
		// The thorough attempts' points are in the loaded picture's pixels already.
		painted = loaded.Copy();
	} else if (const AttemptTarget& target = m_greys.Target(attempt.number); target.mode) {
		painted = kit::Resampled(loaded, target.width, target.height, *target.mode);
	} else if (!outcome.points.empty()) {
		painted = loaded.Copy(); // the loaded picture stays unmarked for the attempts after this one
	}
	if (!painted.empty())
		MarkPoints(kit::WritableTopDownView(painted), outcome.points);
	m_observer(attempt, outcome, painted.empty() ? loaded : painted);
}

bool StillStages::RunStillAttempts()
{
	StillResult& result = m_result;
	for (int attempt = 0; attempt < kStillAttempts; ++attempt) {
		if (Expired())
			return false;
		const GrayImage grey = m_greys.For(attempt);
		// The doubled image is the largest the procedure makes; the later attempts need only what it holds of
		// the loaded picture.
		if (m_greys.Doubled() && uint64_t{grey.width} * grey.height >= kLetGoDoubledPixels)
			m_buffers.SetPictureRelease([this] { m_greys.ReleaseDoubled(); });
		result.outcome = DecodeGray(grey, m_options, &m_buffers);
		m_buffers.SetPictureRelease({});
		if (IsLinearReading(result.outcome))
			if (const std::string why = LinearRefusal(grey, result.outcome, m_options.choices); !why.empty())
				RefuseLinearReading(result.outcome, why);
		const DecodeOutcome& outcome = result.outcome;
		result.attempts.push_back(
			{attempt, {}, StillAttemptScale(attempt), grey.width, grey.height, outcome.failure, outcome.refused});
		m_failures.Consider(outcome.failure);
		if (m_observer)
			Show(result.attempts.back(), outcome);
		if (outcome.success()) {
			result.attempt = attempt;
			result.scale = StillAttemptScale(attempt);
			for (const MarkedPoint& point : outcome.points)
				result.points.push_back(m_greys.ToLoaded(point));
			result.imagePoints = outcome.points;
			result.sampling = m_greys.Sampling(attempt);
			return true;
		}
	}
	return false;
}

bool StillStages::RunThoroughStage()
{
	if (!ThoroughWanted(m_options) || m_result.attempt >= 0 || m_expired)
		return false;
	StillResult& result = m_result;
	// Attempt 1 decodes the loaded size: its grey image is the loaded picture's, kept by the owner. The thorough
	// attempts make their own pictures: what the five made would only add to the peak memory.
	const GrayImage loaded = m_greys.LoadedGrayAlone();
	if (!loaded.data || !ShowsEdges(loaded))
		return false;
	m_buffers.ReleaseImage();
	kit::ReleaseSpareBlocks();
	malloc_trim(0); // and the pages the five attempts' planes left free inside the heap
	int number = kStillAttempts;
	for (const ThoroughAttempt& attempt : ThoroughAttempts(loaded.width, loaded.height)) {
		if (Expired())
			return false;
		GrayImage size;
		std::vector<MarkedPoint> imagePoints;
		result.outcome = RunThoroughAttempt(attempt, loaded, m_options, m_buffers, size, &imagePoints);
		const DecodeOutcome& outcome = result.outcome;
		result.attempts.push_back(
			{number, attempt.name, attempt.scale, size.width, size.height, outcome.failure, outcome.refused});
		m_failures.Consider(outcome.failure);
		if (m_observer)
			Show(result.attempts.back(), outcome);
		if (outcome.success()) {
			result.attempt = number;
			result.name = attempt.name;
			result.scale = attempt.scale;
			result.points = outcome.points;
			result.imagePoints = std::move(imagePoints);
			result.sampling = ThoroughSampling(attempt.scale);
			return true;
		}
		++number;
	}
	return false;
}

StillResult StillStages::Result() &&
{
	m_result.failure = m_failures.Result(m_result.attempt >= 0);
	return std::move(m_result);
}

StillResult DecodeStillPicture(kit::Picture loaded, const DecodeOptions& options, const AttemptObserver& observer)
{
	StillStages stages(std::move(loaded), options, observer);
	if (!stages.RunStillAttempts())
		stages.RunThoroughStage();
	return std::move(stages).Result();
}

StillResult DecodeStillFile(const std::filesystem::path& path, const DecodeOptions& options,
							const AttemptNumberObserver& observer)
{
	AttemptObserver numbered;
	if (observer)
		numbered = [&observer](const AttemptReport& attempt, const DecodeOutcome& outcome,
							   const kit::Picture& picture) { observer(attempt.number, outcome, picture); };
	// Read once: every scale starts from the same loaded pixels, which no attempt changes.
	return DecodeStillPicture(kit::LoadBmp(path), options, numbered);
}

} // namespace vestrel
