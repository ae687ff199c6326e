#include "StillDecode.h"

#include "StillAttempts.h"

#include "kit/BmpReader.h"

namespace vestrel {

static_assert(kStillAttempts == 5);

StillResult DecodeStillFile(const std::filesystem::path& path, DoDecodeFn plugin, TextMode mode,
							const AttemptObserver& observer)
{
	StillResult result;
	for (int attempt = 0; attempt < kStillAttempts; ++attempt) {
		// Read anew for every attempt: each scale starts from the file, not from the last scale's pixels.
		kit::Picture picture = kit::LoadBmp(path);
		const AttemptTarget target = StillAttemptTarget(attempt, picture.width(), picture.height());
		// A refused resampling leaves the picture at its loaded size, which is then tried as it is.
		if (target.mode)
			kit::Resample(picture, target.width, target.height, *target.mode);
		picture.Flip();
		result.outcome = DecodePicture(picture, plugin, mode, DecodeSettings::Still);
		picture.Flip();
		if (observer)
			observer(attempt, result.outcome, picture);
		if (result.outcome.success) {
			result.attempt = attempt;
			break;
		}
	}
	return result;
}

} // namespace vestrel
