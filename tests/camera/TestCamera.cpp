/*
 * Loads the plug-in with dlopen and forwards to its two control exports; frames, mode and counters
 * live in the library, so anything else using the same loaded copy sees them.
 */
#include "TestCameraControl.h"

#include <dlfcn.h>
#include <stdexcept>

namespace testcamera {

TestCamera::TestCamera(const std::filesystem::path& library)
{
	m_module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (!m_module)
		throw std::runtime_error("cannot load " + library.string());
	m_configure = reinterpret_cast<ConfigureFn>(dlsym(m_module, "TestCameraConfigure"));
	m_calls = reinterpret_cast<CallsFn>(dlsym(m_module, "TestCameraCalls"));
	if (!m_configure || !m_calls)
		throw std::runtime_error("no control exports in " + library.string());
}

TestCamera::~TestCamera()
{
	dlclose(m_module);
}

bool TestCamera::Configure(const std::vector<std::filesystem::path>& bmps, Mode mode)
{
	std::string paths;
	// '\n' is what the plug-in splits on: a.bmp and b.bmp travel as one two-line string.
	for (const auto& bmp : bmps)
		paths += (paths.empty() ? "" : "\n") + bmp.string();
	return m_configure(paths.c_str(), mode) != 0;
}

int TestCamera::Calls(Call call) const
{
	return m_calls(call);
}

} // namespace testcamera
