#pragma once
// Standard output as the results leave: a write that fails is an error of the run, not lost in silence.

#include <string>
#include <string_view>

namespace vestrel::cli {

/// Writes results to standard output and remembers the first write or flush that failed; nothing is written
/// after it.
class StandardOutput
{
public:
	/// Writes the line and a line break and flushes them at once, so that a failure shows where it happens.
	/// False when this or an earlier write failed.
	bool WriteLine(std::string_view line);
	/// Writes text as it is, flushed; false as WriteLine.
	bool Write(std::string_view text);
	/// The errno of the first failure; 0 while everything went out.
	int error() const { return m_error; }

private:
	bool Put(std::string_view text, std::string_view end);

	int m_error = 0;
};

/// What standard error says about a failed standard output: "vestrel-cli: standard output: <reason>"; empty
/// for a broken pipe, whose reader left on purpose (as `head` does).
std::string OutputFailureMessage(int error);

} // namespace vestrel::cli
