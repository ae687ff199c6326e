#pragma once
// The two live-decoding worker procedures; each runs on its own thread until the dialog asks it to stop.

#include "LiveDialog.h"

namespace vestrel {

/// Reads the camera chosen in the dialog's list and decodes every frame.
void DirectShowDecodeThread(LiveDialog& dialog);
/// Reads frames from camera_dll.so beside the executable and decodes every frame.
void CameraDllDecodeThread(LiveDialog& dialog);

} // namespace vestrel
