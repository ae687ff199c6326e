/*
 * Directs plug-in calls to a temporary file through a process-wide environment variable, then
 * reads it back line by line; a missing file gives no lines.
 */
#include "PluginCallLog.h"

#include "Fixtures.h"

#include <cstdlib>
#include <fstream>

namespace testing_support {

PluginCallLog::PluginCallLog() : m_path(TempPath(".log"))
{
	setenv("VESTREL_PLUGIN_LOG", m_path.c_str(), 1);
}

PluginCallLog::~PluginCallLog()
{
	unsetenv("VESTREL_PLUGIN_LOG");
}

std::vector<std::string> PluginCallLog::calls() const
{
	std::vector<std::string> lines;
	std::ifstream in(m_path);
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

} // namespace testing_support
