/*
 * Builds the default path of the plug-in, loads the library and looks up its five exports by name.
 * Construction binds the functions but calls none of them, so starting the camera is left to
 * whoever holds the object.
 */
#include "CameraDllHelper.h"

#include "platform/ExecutableDir.h"

namespace vestrel {

std::filesystem::path DefaultCameraDllPath()
{
	const std::filesystem::path folder = ExecutableDir();
	// Joining the name to an empty folder would give a bare relative file name, so the empty path
	// is passed on instead.
	return folder.empty() ? folder : folder / kCameraDllName;
}

CCameraDllHelper::CCameraDllHelper() : CCameraDllHelper(DefaultCameraDllPath()) {}

CCameraDllHelper::CCameraDllHelper(const std::filesystem::path& library) : m_hModule(library)
{
	m_pfnInit = m_hModule.Symbol<HdCameraInitFn>("hdCameraInit");
	m_pfnUnInit = m_hModule.Symbol<HdCameraUnInitFn>("hdCameraUnInit");
	m_pfnCopyVideoData = m_hModule.Symbol<HdCameraCopyVideoDataFn>("hdCameraCopyVideoData");
	m_pfnGetVideoWidth = m_hModule.Symbol<HdCameraGetVideoSizeFn>("hdCameraGetVideoWidth");
	m_pfnGetVideoHeight = m_hModule.Symbol<HdCameraGetVideoSizeFn>("hdCameraGetVideoHeight");
}

CCameraDllHelper::~CCameraDllHelper()
{
	// The library is unloaded after this, when m_hModule goes.
	if (m_pfnUnInit)
		m_pfnUnInit();
}

} // namespace vestrel
