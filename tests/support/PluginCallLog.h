#pragma once
// The test plug-ins' call log: each call appends a line to the file VESTREL_PLUGIN_LOG names.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

/// Points the test plug-ins' call log at a fresh file while it lives, so that a test sees only its own calls.
class PluginCallLog
{
public:
	PluginCallLog();
	~PluginCallLog();
	PluginCallLog(const PluginCallLog&) = delete;
	PluginCallLog& operator=(const PluginCallLog&) = delete;

	/// One line per call so far, as the plug-in wrote it ("width height", and the digest plug-in's digest).
	std::vector<std::string> calls() const;

private:
	std::filesystem::path m_path;
};

} // namespace testing_support
