#pragma once
// Why a camera did not open: the window keeps its own message, but the reason is there for whoever
// needs to tell the user more (permissions and the video group above all).

#include <string_view>

namespace vestrel {

/// The first step of opening a capture device that failed.
enum class CameraOpenFailure {
	None,              ///< opened (or not tried yet)
	NoSuchDevice,      ///< no capture device at that index, or its node is gone
	PermissionDenied,  ///< the node exists but may not be opened (not in the video group)
	Busy,              ///< another program holds the device
	NotACaptureDevice, ///< the node answers no capture queries
	FormatRefused,     ///< the device gives no BGR24 frames at a usable size
	NoCaptureMethod,   ///< neither streaming nor read() works
	DeviceError,       ///< any other error of the device
};

/// A short English reason, for logs and the command line.
std::string_view CameraOpenFailureText(CameraOpenFailure failure);

} // namespace vestrel
