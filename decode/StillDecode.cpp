#include "StillDecode.h"

#include "StillAttempts.h"

#include "kit/BmpReader.h"

namespace vestrel {

static_assert(kStillAttempts == 5);

StillResult DecodeStillPicture(const kit::Picture& loaded, DoDecodeFn plugin, TextMode mode,
							   const AttemptObserver& observer)
{
	StillResult result;
	for (int attempt = 0; attempt < kStillAttempts; ++attempt) {
		// Each scale starts from the picture as loaded, not from the last scale's pixels or marks.
		kit::Picture picture = loaded;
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

StillResult DecodeStillFile(const std::filesystem::path& path, DoDecodeFn plugin, TextMode mode,
							const AttemptObserver& observer)
{
	return DecodeStillPicture(kit::LoadBmp(path), plugin, mode, observer);
}

} // namespace vestrel
