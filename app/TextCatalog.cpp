/*
 * Gathers the source texts that a translation must cover. String constants, dialog and control
 * captions and usage lines go into one list, which is then filtered, sorted and stripped of
 * repeats. A new string constant must be added to the list by hand, while new template controls
 * and usage lines are picked up by the loops.
 */
#include "TextCatalog.h"

#include "UsageText.h"
#include "res/DialogTemplates.h"
#include "res/Strings.h"

#include <algorithm>

namespace vestrel {

namespace {

// One character beyond ASCII is enough: "UTF8" or a line of dashes is dropped, "5、外部解码DLL：" is
// kept.
bool NeedsTranslation(std::u16string_view text)
{
	return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0x7F; });
}

} // namespace

std::vector<std::u16string_view> TranslatableTexts()
{
	using namespace res;
	std::vector<std::u16string_view> texts{
		kStringAboutBox,
		kContactPrefix,
		kStatusDecoded,
		kStatusNothingFound,
		kStatusStoppingLive,
		kStatusNoFileChosen,
		kStatusRestartingCamera,
		kStatusCameraOpened,
		kStatusCameraFailed,
		kMessageChooseCamera,
		kMessageRefreshCameraList,
		kFileFilterPictures,
		kFileFilterAll,
		kStatusFileUnreadable,
		kStatusNotAPicture,
		kStatusPictureTooLarge,
		kStatusNoPictureOnClipboard,
		kStatusScreenFailed,
		kStatusScreenCancelled,
		kMenuPastePicture,
		kMenuScanScreen,
		kButtonCopy,
		kButtonOpenLink,
		kStatusCopied,
		kHintEmptyPicture,
		kStatusNoCamera,
		kStatusCamerasFound,
		kStatusDecoding,
		kStatusDecodedSymbology,
		kStatusDecodedOfMany,
		kStatusPluginMissing,
		kTipTextRefused,
		kColumnSymbology,
		kColumnText,
		kLabelCamera,
		kButtonOk,
		kButtonCancel,
	};
	for (const DialogTemplate* dialog : {&kMainDialog, &kAboutDialog}) {
		texts.push_back(dialog->caption);
		for (const ControlTemplate& control : dialog->controls)
			texts.push_back(control.caption);
	}
	for (const ControlTemplate& control : kMainDialogExtraControls)
		texts.push_back(control.caption);
	// The returned vector is temporary, but its views point at string literals and stay valid
	// after it is gone.
	for (std::u16string_view line : UsageLineTexts())
		texts.push_back(line);
	std::erase_if(texts, [](std::u16string_view text) { return !NeedsTranslation(text); });
	// std::unique removes only neighbouring repeats, hence the sort.
	std::sort(texts.begin(), texts.end());
	texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
	return texts;
}

} // namespace vestrel
