#pragma once
// The still-picture procedure's attempt loop, shared by the dialog and the command line.

#include "DecodePicture.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vestrel {

/// Number of attempts and their scales: ×2 bilinear, ×1, ×0.8, ×0.3 and ×0.08 nearest.
inline constexpr int kStillAttempts = 5;

/// Called after every attempt with its number (0-4), its outcome and its picture, flipped back
/// to stored order and carrying the marks; the dialog paints it.
using AttemptObserver = std::function<void(int attempt, const DecodeOutcome& outcome, const kit::Picture& picture)>;

/// How one attempt of the procedure ended, for reports.
struct AttemptReport
{
	uint32_t width = 0; ///< size of the grey image the attempt decoded
	uint32_t height = 0;
	FailureReason reason = FailureReason::NoSymbol; ///< None for the attempt that succeeded
	std::string detail;
};

/// Result of the whole procedure: the last attempt's outcome and the attempt that succeeded (-1 if none).
struct StillResult
{
	DecodeOutcome outcome;
	int attempt = -1;
	uint32_t width = 0; ///< size of the picture the last attempt ran on (its points are in it)
	uint32_t height = 0;
	std::vector<AttemptReport> attempts; ///< every attempt run, in order
	/// Why no text came: the most telling of the attempts' reasons (None on success), with its detail.
	FailureReason reason = FailureReason::None;
	std::string detail;
};

/// Runs the five attempts on a picture as loaded (stored order), stopping at the first success. The picture is
/// only read: each attempt decodes a grey image made from it, and the observer gets a painted copy.
StillResult DecodeStillPicture(const kit::Picture& loaded, DoDecodeFn plugin, TextMode mode,
							   const AttemptObserver& observer = {});

/// The same on a picture handed over, which is let go as soon as the attempts need only grey images
/// (when there is no observer): the largest attempt then needs no room for it.
StillResult DecodeStillPicture(kit::Picture&& loaded, DoDecodeFn plugin, TextMode mode,
							   const AttemptObserver& observer = {});

/// Reads the file as a bitmap once and runs DecodeStillPicture on it; without an observer the picture is let go
/// as soon as the attempts need only grey images.
StillResult DecodeStillFile(const std::filesystem::path& path, DoDecodeFn plugin, TextMode mode,
							const AttemptObserver& observer = {});

} // namespace vestrel
