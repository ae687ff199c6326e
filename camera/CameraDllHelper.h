#pragma once
// The camera plug-in camera_dll.so: a library that hands out camera frames through five C functions.

#include "platform/SharedLibrary.h"

#include <cstdint>
#include <filesystem>

namespace vestrel {

/// The plug-in's result type and its two named values; every other value is an error code.
using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;

extern "C" {
/// hdCameraInit, hdCameraUnInit: open and close the camera (S_FALSE from init means it failed to open).
typedef HRESULT (*HdCameraInitFn)();
typedef HRESULT (*HdCameraUnInitFn)();
/// hdCameraCopyVideoData: S_OK when a new frame (B, G, R, A pixels, bottom row first) was written.
typedef HRESULT (*HdCameraCopyVideoDataFn)(unsigned char* videodata);
/// hdCameraGetVideoWidth, hdCameraGetVideoHeight: the frame size in pixels.
typedef uint32_t (*HdCameraGetVideoSizeFn)();
}

/// File name of the camera plug-in in the program's folder.
inline constexpr const char* kCameraDllName = "camera_dll.so";

/// camera_dll.so in the running executable's folder; empty when that folder cannot be found.
std::filesystem::path DefaultCameraDllPath();

/// Loads camera_dll.so and binds its exports for one live run; unbound exports stay null. Destruction calls
/// hdCameraUnInit (when exported) and unloads the library.
class CCameraDllHelper
{
public:
	/// Loads camera_dll.so from the executable's folder, never from the working directory or the search path.
	CCameraDllHelper();
	/// Loads the library file at `library` (made absolute first).
	explicit CCameraDllHelper(const std::filesystem::path& library);
	virtual ~CCameraDllHelper();
	CCameraDllHelper(const CCameraDllHelper&) = delete;
	CCameraDllHelper& operator=(const CCameraDllHelper&) = delete;

	/// The frame width and height, 0 when not exported.
	uint32_t VideoWidth() const { return m_pfnGetVideoWidth ? m_pfnGetVideoWidth() : 0; }
	uint32_t VideoHeight() const { return m_pfnGetVideoHeight ? m_pfnGetVideoHeight() : 0; }

	/// The loaded library and its five exports, each null when missing; the worker calls them directly.
	SharedLibrary m_hModule;
	HdCameraInitFn m_pfnInit = nullptr;
	HdCameraUnInitFn m_pfnUnInit = nullptr;
	HdCameraCopyVideoDataFn m_pfnCopyVideoData = nullptr;
	HdCameraGetVideoSizeFn m_pfnGetVideoWidth = nullptr;
	HdCameraGetVideoSizeFn m_pfnGetVideoHeight = nullptr;
};

} // namespace vestrel
