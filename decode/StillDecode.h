#pragma once
// The still-picture procedure: its two stages, which the search runs in its own order, and both in a row for the
// dialog.

#include "AttemptGrays.h"
#include "DecodeBuffers.h"
#include "DecodePicture.h"
#include "ImageSampling.h"
#include "ReaderChoices.h"
#include "StillAttempts.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vestrel {

/// How one attempt of the procedure ended, for reports, and who it was: the observer and the reports name an
/// attempt by this, so that no one works it out again from its number.
struct AttemptReport
{
	int number = 0;        ///< 0-4 for the five, then the thorough ones from 5 on
	std::string_view name; ///< a thorough attempt's name ("thorough:inverted"); empty for the five
	double scale = 1;      ///< the attempt's scale factor
	uint32_t width = 0;    ///< size of the grey image the attempt decoded
	uint32_t height = 0;
	Failure failure{FailureReason::NoSymbol, {}}; ///< none for the attempt that succeeded
	std::string refused;                          ///< why a text it read was not believed; empty when none was refused
};

/// Called after every attempt with the attempt, its outcome and its picture, flipped back to stored order and
/// carrying the marks; the dialog paints it.
using AttemptObserver =
	std::function<void(const AttemptReport& attempt, const DecodeOutcome& outcome, const kit::Picture& picture)>;

/// Result of the whole procedure: the last attempt's outcome and the attempt that succeeded (-1 if none).
struct StillResult
{
	DecodeOutcome outcome;
	int attempt = -1;
	std::string_view name; ///< the successful thorough attempt's name; empty for the five
	double scale = 1;      ///< the successful attempt's scale factor
	/// The successful outcome's points in the loaded picture's own pixels (row 0 at the top); the outcome
	/// keeps them in the attempt's picture, where the observer sees them.
	std::vector<MarkedPoint> points;
	/// The same points in the successful attempt's own image, and which of the loaded picture's pixels that image
	/// shows: what puts them back exactly where the reader library would have found them in the loaded picture.
	std::vector<MarkedPoint> imagePoints;
	ImageSampling sampling;
	std::vector<AttemptReport> attempts; ///< every attempt run, in order
	/// Why no text came: the most telling of the attempts' failures; none on success.
	Failure failure;
};

/// Whether the thorough stage runs after the five attempts: when the choices ask for it and no plug-in decodes.
bool ThoroughWanted(const DecodeOptions& options);

/// The stages of the still procedure on one loaded picture, which the caller runs in its own order: the search
/// runs the turned picture's five before the upright picture's thorough stage. The stages run on one object share
/// the attempts' grey images, the working memory and the failures; each stops at the first success, and the
/// thorough stage does not run after one.
class StillStages
{
public:
	/// Without an observer the picture is let go as soon as the attempts need only grey images, so the largest
	/// attempt needs no room for it.
	StillStages(kit::Picture loaded, const DecodeOptions& options, AttemptObserver observer = {});

	/// The design's five attempts, each on a grey image made from the picture, stopping at the first success. True
	/// when one read a symbol.
	bool RunStillAttempts();
	/// The thorough attempts on the loaded grey image, numbered from 5, when ThoroughWanted and nothing was read
	/// nor the deadline passed. True when one read a symbol.
	bool RunThoroughStage();

	/// What the stages run gave; no attempt begins once `options.deadline` has passed: the failure is then Timeout.
	StillResult Result() &&;
	/// The loaded picture's grey image (row 0 at the top), valid while this object lives and no attempt runs: where
	/// a found symbol is measured. Empty for an empty picture.
	GrayImage LoadedGray() { return m_greys.For(1); }

private:
	/// Whether the deadline has passed, which then counts as the failure of the whole.
	bool Expired();
	/// The attempt's picture as it is painted, marks drawn, handed to the observer.
	void Show(const AttemptReport& attempt, const DecodeOutcome& outcome);

	const DecodeOptions m_options;
	AttemptObserver m_observer;
	AttemptGrays m_greys;
	DecodeBuffers m_buffers;
	FailureFold m_failures;
	StillResult m_result;
	bool m_expired = false; ///< the deadline passed, and the failures say so
};

/// Runs the five attempts on a picture as loaded, stopping at the first success; then, when ThoroughWanted, the
/// thorough attempts on the loaded grey image.
StillResult DecodeStillPicture(kit::Picture loaded, const DecodeOptions& options, const AttemptObserver& observer = {});

/// An observer that knows the attempts by number alone, as the tests record them.
using AttemptNumberObserver =
	std::function<void(int attempt, const DecodeOutcome& outcome, const kit::Picture& picture)>;

/// Reads the file as a bitmap once and runs DecodeStillPicture on it: for tests, which name bitmaps by their files;
/// the programs come in through search/FindInInput.
StillResult DecodeStillFile(const std::filesystem::path& path, const DecodeOptions& options,
							const AttemptNumberObserver& observer = {});

} // namespace vestrel
