/*
 * Maps each open failure to a fixed English phrase. The returned views refer to string literals,
 * so they stay valid for the whole run.
 */
#include "CameraOpenFailure.h"

namespace vestrel {

std::string_view CameraOpenFailureText(CameraOpenFailure failure)
{
	switch (failure) {
	case CameraOpenFailure::None:
		return "opened";
	case CameraOpenFailure::NoSuchDevice:
		return "no such capture device";
	case CameraOpenFailure::PermissionDenied:
		return "permission denied (is the user in the video group?)";
	case CameraOpenFailure::Busy:
		return "the device is busy (used by another program)";
	case CameraOpenFailure::NotACaptureDevice:
		return "not a video capture device";
	case CameraOpenFailure::FormatRefused:
		return "the device gives no frames in a usable format and size";
	case CameraOpenFailure::NoCaptureMethod:
		return "the device can neither stream nor be read";
	case CameraOpenFailure::DeviceError:
		return "the device reported an error";
	}
	// Reached only by a value outside the enumeration; without a default label, compilers can warn
	// about an enumerator that has no case.
	return "unknown";
}

} // namespace vestrel
