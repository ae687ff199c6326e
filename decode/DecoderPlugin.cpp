#include "DecoderPlugin.h"

#include "platform/ExecutableDir.h"

#include <utility>

namespace vestrel {

namespace {

constexpr const char* kPluginFile = "doDecode.so";
constexpr const char* kEntryPoint = "doDecode";

} // namespace

DecoderPlugin DecoderPlugin::Load()
{
	return LoadFrom(ExecutableDir());
}

DecoderPlugin DecoderPlugin::LoadFrom(const std::filesystem::path& folder)
{
	// An empty folder would make the file's name relative, to be found in the working directory.
	if (folder.empty())
		return {};
	DecoderPlugin plugin;
	plugin.m_module = SharedLibrary(folder / kPluginFile);
	plugin.m_entry = plugin.m_module.Symbol<DoDecodeFn>(kEntryPoint);
	// Without the entry point the plug-in is as good as absent; letting go of it unloads it.
	if (!plugin.m_entry)
		return {};
	return plugin;
}

DecoderPlugin::DecoderPlugin(DecoderPlugin&& other) noexcept
	: m_module(std::move(other.m_module)), m_entry(std::exchange(other.m_entry, nullptr))
{
}

DecoderPlugin& DecoderPlugin::operator=(DecoderPlugin&& other) noexcept
{
	if (this != &other) {
		DecoderPlugin old(std::move(*this));
		m_module = std::move(other.m_module);
		m_entry = std::exchange(other.m_entry, nullptr);
	}
	return *this;
}

} // namespace vestrel
