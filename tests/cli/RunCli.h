#pragma once
// Runs the built vestrel-cli as scripts do, with its output and exit status captured.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cli_test {

/// What vestrel-cli says on standard error for a picture without a symbol: every run here speaks English, as
/// RunCli.cpp sets LANGUAGE for the children, unless a test's Options::env says otherwise.
inline const std::string kNothingFound = "No QR Code or barcode found";

/// --json's "status" for a picture without a symbol, in every language.
inline const std::string kNothingFoundStatus = "未找到二维码/条形码";

/// What one run gave.
struct Outcome
{
	int status = -1;
	std::string out;
	std::string err;
	int signal = 0;   ///< the signal that ended it, when one did (then status is -1); only RunCliWritingTo tells
	long peakKiB = 0; ///< the most resident memory it had (its rusage's ru_maxrss)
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

/// Runs vestrel-cli on a pseudo-terminal, as at a user's terminal: standard output and standard error both go
/// to it, and `out` is all the terminal received, byte for byte (no line-ending translation); `err` stays empty.
Outcome RunCliInTerminal(const std::vector<std::string>& args);

/// Runs vestrel-cli with standard output on `stdoutFd` (a full device, a pipe nobody reads), or closed when it
/// is -1, so `out` stays empty; with `ignorePipeSignal` it starts with SIGPIPE ignored, as some parents leave it.
Outcome RunCliWritingTo(const std::vector<std::string>& args, int stdoutFd, bool ignorePipeSignal = false);

/// What RunCliFed put into the program's standard input.
struct Fed
{
	std::size_t written = 0;  ///< bytes the pipe took
	bool closedEarly = false; ///< the program closed its end before all was written (EPIPE)
};

/// Runs vestrel-cli with standard input on a pipe that this process fills with `chunk` `count` times, one chunk
/// after another, until all is written or the program has closed its end; output as RunCli.
Outcome RunCliFed(const std::vector<std::string>& args, const std::string& chunk, std::size_t count, Fed& fed);

} // namespace cli_test
