/*
 * Spawns a program with its standard streams tied to files, waits for it, and returns its status,
 * output and peak memory. RunProcess turns the arguments and the merged environment into
 * null-terminated arrays, spawns, and hands the pid to Wait. Output is read back only after Wait
 * has reaped the child; because it goes to files, not pipes, a program that writes a lot can't
 * block on a full pipe.
 */
#include "Process.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace testing_support {

namespace {

std::string Slurp(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

/// The caller's environment as it is now, with the options' changes.
std::vector<std::string> Environment(const ProcessOptions& options)
{
	std::vector<std::string> entries;
	// Names listed in options.env are skipped here, so an override replaces the inherited entry
	// instead of duplicating it: PATH=/bin with PATH set to /x leaves only PATH=/x.
	for (char** e = environ; *e; ++e) {
		const std::string entry = *e;
		if (!options.env.count(entry.substr(0, entry.find('='))))
			entries.push_back(entry);
	}
	for (const auto& [name, value] : options.env)
		if (value)
			entries.push_back(name + "=" + *value);
	return entries;
}

/// The exit status once the program ends, with the most resident memory it had; a run past the timeout is killed
/// and fails the test.
int Wait(pid_t pid, const std::string& program, int timeoutSeconds, long& peakKiB)
{
	int status = 0;
	rusage usage{};
	const auto end = [&](pid_t waited) {
		peakKiB = usage.ru_maxrss;
		// Only a normal exit carries an exit status: exit(3) gives 3, while death by a signal or a
		// failed wait gives -1.
		return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	};
	if (timeoutSeconds <= 0)
		return end(wait4(pid, &status, 0, &usage));
	// A run that blocks (on a FIFO, say) must fail the test, not hang it.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
	auto pause = std::chrono::milliseconds(1);
	pid_t waited = 0;
	// With WNOHANG, 0 means the child is still running; a pid or an error ends the loop.
	while ((waited = wait4(pid, &status, WNOHANG, &usage)) == 0) {
		if (std::chrono::steady_clock::now() > deadline) {
			kill(pid, SIGKILL);
			// Reaps the killed child so that no zombie is left behind.
			wait4(pid, &status, 0, &usage);
			ADD_FAILURE() << program << " did not end within " << timeoutSeconds << " s";
			return -1;
		}
		std::this_thread::sleep_for(pause);
		// Sleeps run 1, 2, 4, 8, then 10 ms, so short runs return quickly.
		pause = std::min(pause * 2, std::chrono::milliseconds(10));
	}
	return end(waited);
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
{
	std::vector<std::string> args = argv;
	// These pointers reach into args, which must stay unchanged until the spawn.
	std::vector<char*> argp = Pointers(args);
	std::vector<std::string> env = Environment(options);
	std::vector<char*> envp = Pointers(env);

	const auto outPath = TempPath(".out");
	const auto errPath = TempPath(".err");
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 0, options.input.c_str(), O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	if (options.cwd)
		posix_spawn_file_actions_addchdir_np(&actions, options.cwd->c_str());
	pid_t pid = 0;
	// The error number is returned directly, hence strerror(rc) below.
	const int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	ProcessResult result;
	if (rc != 0) {
		result.err = "cannot run " + args[0] + ": " + std::strerror(rc);
		return result;
	}
	result.started = true;
	result.status = Wait(pid, args[0], options.timeoutSeconds, result.peakKiB);
	result.out = Slurp(outPath);
	result.err = Slurp(errPath);
	std::filesystem::remove(outPath);
	std::filesystem::remove(errPath);
	return result;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
	std::vector<char*> pointers;
	for (auto& s : strings)
		pointers.push_back(s.data());
	pointers.push_back(nullptr);
	return pointers;
}

} // namespace testing_support
