#pragma once
// What a live-decoding worker may ask of the dialog. The dialog implements it; the workers know
// nothing else of the window. Calls marked "blocking" run on the UI thread while the worker waits,
// so the dialog must keep serving its events whenever it waits for a worker.

#include "kit/Picture.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vestrel {

/// The dialog's settings as a saving exchange left them.
struct LiveSettings
{
	bool utf8 = false;           ///< check box 1005
	bool cameraProperty = false; ///< check box 1008
	bool extDecodeDll = false;   ///< check box 1009
	bool extVideoDll = false;    ///< check box 1013
	std::u16string cameraName;   ///< text of combo box 1011
};

/// One decoded (or not) frame handed to the UI thread with the posted update.
struct LiveReport
{
	std::optional<std::u16string> result; ///< new result text; none keeps the shown one
	std::u16string status;                ///< "解码成功" or empty
	kit::Picture picture;                 ///< the frame with its marks, stored rows bottom-up
	int drawnWidth = 0;                   ///< size to draw it at in the picture area
	int drawnHeight = 0;
};

class LiveDialog
{
public:
	virtual ~LiveDialog() = default;

	/// Blocking: a saving exchange, then a copy of the settings it left in the members.
	virtual LiveSettings SaveSettings() = 0;
	/// Blocking: the camera list's current selection, -1 when none.
	virtual int CameraSelection() = 0;
	/// Blocking: sets the status text and runs a loading exchange.
	virtual void ShowStatus(const std::u16string& status) = 0;
	/// Blocking: a message box with OK, captioned with the application name.
	virtual void ShowMessage(const std::u16string& text) = 0;
	/// Blocking: disables controls 1004, 1008, 1005, 1009 and 1013, in this order.
	virtual void DisableLiveControls() = 0;
	/// Blocking: lets the user pick one of the device's frame sizes; the index, or -1 to keep the current one.
	virtual int ChooseFrameSize(const std::vector<std::pair<int, int>>& sizes, int current) = 0;
	/// Not blocking: hands a frame's outcome to the UI thread (the posted update).
	virtual void PostLiveReport(LiveReport report) = 0;
	/// Any thread: the picture area's outer height in pixels.
	virtual int PictureAreaHeight() const = 0;
	/// Any thread: whether the dialog asked the worker to stop.
	virtual bool StopRequested() const = 0;
};

} // namespace vestrel
