#pragma once
// Runs the built vestrel-cli as scripts do, with its output and exit status captured.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cli_test {

/// What one run gave.
struct Outcome
{
	int status = -1;
	std::string out;
	std::string err;
};

/// How to run it; the defaults are the built program with no input.
struct Options
{
	std::filesystem::path program = VESTREL_CLI;
	std::optional<std::filesystem::path> cwd;
	std::map<std::string, std::optional<std::string>> env; ///< nullopt removes the variable
	std::filesystem::path input = "/dev/null";             ///< standard input
	int timeoutSeconds = 120;                              ///< then the run is killed and fails the test
};

/// Runs vestrel-cli with the arguments; a failure to start or a run past the timeout fails the test.
Outcome RunCli(const std::vector<std::string>& args, const Options& options = {});

} // namespace cli_test
