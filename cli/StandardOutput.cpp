/*
 * Both writers go through Put, which flushes each text and keeps the first error, so that later
 * calls return false without writing.
 */
#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vestrel::cli {

bool StandardOutput::Write(std::string_view text)
{
	return Put(text, {});
}

bool StandardOutput::WriteLine(std::string_view line)
{
	return Put(line, "\n");
}

bool StandardOutput::Put(std::string_view text, std::string_view end)
{
	if (m_error != 0)
		return false;
	// Cleared because a stream call that succeeds need not reset errno: an old value would pass
	// for this failure's reason.
	errno = 0;
	if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
		std::fwrite(end.data(), 1, end.size(), stdout) != end.size() || std::fflush(stdout) != 0)
		m_error = errno != 0 ? errno : EIO; // a stream that gives no reason still failed
	return m_error == 0;
}

std::string OutputFailureMessage(int error)
{
	if (error == 0 || error == EPIPE)
		return {};
	return std::string("vestrel-cli: standard output: ") + std::strerror(error);
}

} // namespace vestrel::cli
