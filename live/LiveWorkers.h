#pragma once
// The two live-decoding worker procedures; each runs on its own thread until the dialog asks it to stop.

#include "LiveDialog.h"

#include <filesystem>

namespace vestrel {

/// Reads the camera chosen in the dialog's list and decodes every frame.
void DirectShowDecodeThread(LiveDialog& dialog);
/// Reads frames from camera_dll.so beside the executable and decodes every frame.
void CameraDllDecodeThread(LiveDialog& dialog);
/// Same, from the camera plug-in file at `library` (tests, the benchmark).
void CameraDllDecodeThread(LiveDialog& dialog, const std::filesystem::path& library);

} // namespace vestrel
