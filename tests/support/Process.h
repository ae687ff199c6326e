#pragma once
// Running another program from a test: no shell, its output captured, a hang cut short.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// What one run gave: its exit status (-1 when it did not start, was killed or ran past the timeout)
/// and what it wrote.
struct ProcessResult
{
	bool started = false; ///< false: the program could not be run, `err` says why
	int status = -1;
	std::string out;
	std::string err;
	long peakKiB = 0; ///< the most resident memory it had (its rusage's ru_maxrss)
};

/// How to run it; the defaults inherit the folder and environment and give it no input.
struct ProcessOptions
{
	std::optional<std::filesystem::path> cwd;
	std::map<std::string, std::optional<std::string>> env; ///< nullopt removes the variable
	std::filesystem::path input = "/dev/null";             ///< standard input
	int timeoutSeconds = 0;                                ///< then the run is killed and fails the test; 0 waits
};

/// Runs argv[0] (looked up on PATH when it names no folder) with the arguments after it. A run past
/// the timeout fails the test; a program that cannot be started gives status -1 and the reason in `err`.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

/// The strings' data followed by a null, as execv and its kin take them; valid while `strings` is unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings);

} // namespace testing_support
