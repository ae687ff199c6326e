#pragma once
// The still-picture procedure's attempt loop, shared by the dialog and the command line.

#include "DecodePicture.h"
#include "ReaderChoices.h"
#include "StillAttempts.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vestrel {

/// Called after every attempt with its number (0-4, then the thorough ones from 5 on), its outcome and its picture,
/// flipped back to stored order and carrying the marks; the dialog paints it.
using AttemptObserver = std::function<void(int attempt, const DecodeOutcome& outcome, const kit::Picture& picture)>;

/// How one attempt of the procedure ended, for reports.
struct AttemptReport
{
	uint32_t width = 0; ///< size of the grey image the attempt decoded
	uint32_t height = 0;
	std::string_view name; ///< a thorough attempt's name ("thorough:inverted"); empty for the five
	double scale = 1;      ///< the attempt's scale factor
	Failure failure{FailureReason::NoSymbol, {}}; ///< none for the attempt that succeeded
};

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
	std::vector<AttemptReport> attempts; ///< every attempt run, in order
	/// Why no text came: the most telling of the attempts' failures; none on success.
	Failure failure;
};

/// Runs the five attempts on a picture as loaded, stopping at the first success; then, when `choices` ask for it
/// and no plug-in decodes, the thorough attempts on the loaded grey image. Each attempt decodes a grey
/// image made from the picture; without an observer the picture is let go as soon as the attempts need only
/// grey images, so the largest attempt needs no room for it. No attempt begins once `options.deadline` has passed:
/// the failure is then Timeout.
StillResult DecodeStillPicture(kit::Picture loaded, const DecodeOptions& options, const AttemptObserver& observer = {});

/// The thorough attempts alone, numbered from 5, for a caller that ran the five attempts already: the command
/// line's --try-rotate tries the turned picture's five before the thorough stage, which reads turned 1-D codes
/// itself. Nothing with a plug-in.
StillResult DecodeThoroughPicture(kit::Picture loaded, const DecodeOptions& options);

/// Reads the file as a bitmap once and runs DecodeStillPicture on it.
StillResult DecodeStillFile(const std::filesystem::path& path, const DecodeOptions& options,
							const AttemptObserver& observer = {});

} // namespace vestrel
