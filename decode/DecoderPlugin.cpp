#include "DecoderPlugin.h"

#include "ExecutableDir.h"

#include <dlfcn.h>
#include <utility>

namespace vestrel {

namespace {

constexpr const char* kPluginFile = "doDecode.so";
constexpr const char* kEntryPoint = "doDecode";

} // namespace

DecoderPlugin DecoderPlugin::Load()
{
	const std::filesystem::path folder = ExecutableDir();
	if (folder.empty())
		return {};
	return LoadFrom(folder);
}

DecoderPlugin DecoderPlugin::LoadFrom(const std::filesystem::path& folder)
{
	std::error_code error;
	// A name with a slash makes dlopen take the file as given: no library search path is consulted.
	const std::filesystem::path file = std::filesystem::absolute(folder / kPluginFile, error);
	if (error)
		return {};
	DecoderPlugin plugin;
	plugin.m_module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (!plugin.m_module)
		return {};
	plugin.m_entry = reinterpret_cast<DoDecodeFn>(dlsym(plugin.m_module, kEntryPoint));
	// Without the entry point the plug-in is as good as absent; the destructor unloads it.
	if (!plugin.m_entry)
		return {};
	return plugin;
}

DecoderPlugin::DecoderPlugin(DecoderPlugin&& other) noexcept
	: m_module(std::exchange(other.m_module, nullptr)), m_entry(std::exchange(other.m_entry, nullptr))
{
}

DecoderPlugin& DecoderPlugin::operator=(DecoderPlugin&& other) noexcept
{
	if (this != &other) {
		DecoderPlugin old(std::move(*this));
		m_module = std::exchange(other.m_module, nullptr);
		m_entry = std::exchange(other.m_entry, nullptr);
	}
	return *this;
}

DecoderPlugin::~DecoderPlugin()
{
	if (m_module)
		dlclose(m_module);
}

} // namespace vestrel
