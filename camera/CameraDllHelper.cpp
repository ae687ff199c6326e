#include "CameraDllHelper.h"

#include "decode/ExecutableDir.h"

#include <dlfcn.h>

namespace vestrel {

namespace {

template <typename Fn>
Fn Bind(void* module, const char* name)
{
	return module ? reinterpret_cast<Fn>(dlsym(module, name)) : nullptr;
}

} // namespace

std::filesystem::path DefaultCameraDllPath()
{
	const std::filesystem::path folder = ExecutableDir();
	return folder.empty() ? folder : folder / kCameraDllName;
}

CCameraDllHelper::CCameraDllHelper() : CCameraDllHelper(DefaultCameraDllPath())
{
}

CCameraDllHelper::CCameraDllHelper(const std::filesystem::path& library)
{
	if (library.empty())
		return;
	// An absolute path keeps dlopen away from the working directory and the library search path.
	std::error_code ec;
	const std::filesystem::path file = std::filesystem::absolute(library, ec);
	if (ec)
		return;
	m_hModule = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
	m_pfnInit = Bind<HdCameraInitFn>(m_hModule, "hdCameraInit");
	m_pfnUnInit = Bind<HdCameraUnInitFn>(m_hModule, "hdCameraUnInit");
	m_pfnCopyVideoData = Bind<HdCameraCopyVideoDataFn>(m_hModule, "hdCameraCopyVideoData");
	m_pfnGetVideoWidth = Bind<HdCameraGetVideoSizeFn>(m_hModule, "hdCameraGetVideoWidth");
	m_pfnGetVideoHeight = Bind<HdCameraGetVideoSizeFn>(m_hModule, "hdCameraGetVideoHeight");
}

CCameraDllHelper::~CCameraDllHelper()
{
	if (m_pfnUnInit)
		m_pfnUnInit();
	if (m_hModule) {
		dlclose(m_hModule);
		m_hModule = nullptr;
	}
}

} // namespace vestrel
