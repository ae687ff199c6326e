#pragma once
// The test camera plug-in's extra exports, through which a test chooses its frames and behaviour and reads
// back how it was called. A test keeps the library loaded while a worker runs, so both see one state.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testcamera {

/// How the library behaves for the next run.
enum Mode : int {
	kNormal = 0,
	kInitFalse,      ///< hdCameraInit returns S_FALSE
	kInitError,      ///< hdCameraInit returns an error code, which counts as success
	kZeroWidth,      ///< the width is reported as 0
	kCopyEveryOther, ///< every second hdCameraCopyVideoData fails
	kSizeChanges,    ///< after the second frame the library reports (and writes) twice the width and height
	kHugeSize,       ///< 65536 × 65536: 4 × width × height does not fit 32 bits
	kTopRowFirst,    ///< frames are written with the scene's top row first
	kSlowInit,       ///< hdCameraInit takes half a second, as a camera that is slow to open
};

/// The exports whose calls are counted.
enum Call : int { kInit = 0, kUnInit, kCopy, kWidth, kHeight, kCallKinds };

extern "C" {
/// Frames from these BMP files ('\n' between paths), served in turn; resets the counters.
typedef int (*ConfigureFn)(const char* bmpPaths, int mode);
typedef int (*CallsFn)(int call);
}

/// The test side: keeps the library loaded and reaches its control exports.
class TestCamera
{
public:
	explicit TestCamera(const std::filesystem::path& library);
	~TestCamera();
	TestCamera(const TestCamera&) = delete;
	TestCamera& operator=(const TestCamera&) = delete;

	/// False when a BMP could not be read.
	bool Configure(const std::vector<std::filesystem::path>& bmps, Mode mode = kNormal);
	int Calls(Call call) const;

private:
	void* m_module = nullptr;
	ConfigureFn m_configure = nullptr;
	CallsFn m_calls = nullptr;
};

} // namespace testcamera
