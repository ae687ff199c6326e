/*
 * Runs the command-line program as a child process and turns what it wrote and how it ended into
 * an Outcome. RunCli hands the work to the shared process helper, while the other three start the
 * child themselves on a terminal, a given descriptor or a fed pipe. Those three share one order:
 * start the child, drain its output with ReadAll, then reap it with Finish. Problems in starting
 * or ending are recorded as non-fatal test failures, so callers still get an Outcome back.
 */
#include "RunCli.h"

#include "support/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace cli_test {

namespace {

// The messages the tests expect are English whatever the machine's locale.
const bool kSpeaksEnglish = setenv("LANGUAGE", "en", 1) == 0;

} // namespace

Outcome RunCli(const std::vector<std::string>& args, const Options& options)
{
	EXPECT_TRUE(kSpeaksEnglish);
	std::vector<std::string> argv{options.program.string()};
	argv.insert(argv.end(), args.begin(), args.end());
	testing_support::ProcessResult result =
		testing_support::RunProcess(argv, {options.cwd, options.env, options.input, options.timeoutSeconds});
	if (!result.started)
		ADD_FAILURE() << result.err;
	return {result.status, std::move(result.out), std::move(result.err), 0, result.peakKiB};
}

} // namespace cli_test

namespace cli_test {

namespace {

std::vector<std::string> Argv(const std::vector<std::string>& args)
{
	std::vector<std::string> argv{VESTREL_CLI};
	argv.insert(argv.end(), args.begin(), args.end());
	return argv;
}

constexpr int kTimeoutMs = 120'000;

/// Everything the descriptor gives until its writers are gone (EOF, or EIO on a terminal's master side);
/// false when that takes longer than the timeout.
bool ReadAll(int fd, std::string& out)
{
	// One deadline covers the whole read, so a child that keeps trickling output cannot extend its
	// time.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
	for (;;) {
		const auto left =
			std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
		if (left.count() <= 0)
			return false;
		pollfd ready{fd, POLLIN, 0};
		if (poll(&ready, 1, int(left.count())) < 0) {
			if (errno == EINTR)
				continue;
			return true;
		}
		char buffer[4096];
		const ssize_t got = read(fd, buffer, sizeof buffer);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			return true;
		out.append(buffer, std::size_t(got));
	}
}

// Reaps the child, so call it once per pid and after its output is drained: a child blocked on a
// full pipe would never exit. If wait4 fails, the outcome keeps its defaults, status -1 and signal
// 0.
void Finish(pid_t pid, bool inTime, Outcome& outcome)
{
	// The kill has to come before wait4, which would otherwise block on a child that is still
	// running.
	if (!inTime) {
		kill(pid, SIGKILL);
		ADD_FAILURE() << "vestrel-cli did not end in time";
	}
	int status = 0;
	rusage usage{};
	if (wait4(pid, &status, 0, &usage) < 0)
		return;
	outcome.peakKiB = usage.ru_maxrss;
	if (WIFEXITED(status))
		outcome.status = WEXITSTATUS(status);
	else if (WIFSIGNALED(status))
		outcome.signal = WTERMSIG(status);
}

} // namespace

Outcome RunCliInTerminal(const std::vector<std::string>& args)
{
	std::vector<std::string> argv = Argv(args);
	const std::vector<char*> pointers = testing_support::Pointers(argv);
	// Raw mode clears OPOST, so a newline reaches the master as one byte instead of a carriage
	// return and a newline.
	termios raw{};
	cfmakeraw(&raw);
	winsize size{24, 80, 0, 0};
	int master = -1;
	const pid_t pid = forkpty(&master, nullptr, &raw, &size);
	if (pid < 0) {
		ADD_FAILURE() << "forkpty: " << std::strerror(errno);
		return {};
	}
	// In the child only standard input is replaced; standard output and error stay on the terminal
	// forkpty set up.
	if (pid == 0) {
		const int none = open("/dev/null", O_RDONLY);
		dup2(none, STDIN_FILENO);
		execv(pointers[0], pointers.data());
		// _exit skips the exit handlers and stdio buffers copied from the test process; 127 then
		// shows up as the status.
		_exit(127);
	}
	Outcome outcome;
	const bool inTime = ReadAll(master, outcome.out);
	Finish(pid, inTime, outcome);
	close(master);
	return outcome;
}

Outcome RunCliWritingTo(const std::vector<std::string>& args, int stdoutFd, bool ignorePipeSignal)
{
	std::vector<std::string> argv = Argv(args);
	const std::vector<char*> pointers = testing_support::Pointers(argv);
	int err[2];
	if (pipe2(err, O_CLOEXEC) != 0) {
		ADD_FAILURE() << "pipe: " << std::strerror(errno);
		return {};
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	if (stdoutFd < 0)
		posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
	else
		posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
	posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
	// An ignored signal stays ignored across exec; a default one is set so, whatever this process has.
	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	sigset_t pipeSignal;
	sigemptyset(&pipeSignal);
	sigaddset(&pipeSignal, SIGPIPE);
	if (!ignorePipeSignal) {
		posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
		posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
	}
	// Spawn attributes can reset a signal to its default but cannot ignore it, so this process
	// ignores SIGPIPE just around the spawn and the child inherits that.
	struct sigaction ignore = {}, previous = {};
	ignore.sa_handler = SIG_IGN;
	if (ignorePipeSignal)
		sigaction(SIGPIPE, &ignore, &previous);
	pid_t pid = 0;
	const int spawned = posix_spawn(&pid, pointers[0], &actions, &attributes, pointers.data(), environ);
	if (ignorePipeSignal)
		sigaction(SIGPIPE, &previous, nullptr);
	posix_spawnattr_destroy(&attributes);
	posix_spawn_file_actions_destroy(&actions);
	// While this process holds the write end, ReadAll would never see end of file, even after the
	// child is gone.
	close(err[1]);
	Outcome outcome;
	if (spawned != 0) {
		ADD_FAILURE() << "posix_spawn: " << std::strerror(spawned);
		close(err[0]);
		return outcome;
	}
	const bool inTime = ReadAll(err[0], outcome.err);
	Finish(pid, inTime, outcome);
	close(err[0]);
	return outcome;
}

Outcome RunCliFed(const std::vector<std::string>& args, const std::string& chunk, std::size_t count, Fed& fed)
{
	std::vector<std::string> argv = Argv(args);
	const std::vector<char*> pointers = testing_support::Pointers(argv);
	int in[2], err[2];
	// Close-on-exec keeps the child from inheriting in[1]; its own copy would stop its standard
	// input from ever ending.
	if (pipe2(in, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
		ADD_FAILURE() << "pipe: " << std::strerror(errno);
		return {};
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
	pid_t pid = 0;
	const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	// With this read end still open here, a write would never give EPIPE after the child closes
	// its own.
	close(in[0]);
	close(err[1]);
	Outcome outcome;
	if (spawned != 0) {
		ADD_FAILURE() << "posix_spawn: " << std::strerror(spawned);
		close(in[1]);
		close(err[0]);
		return outcome;
	}
	// A closed pipe is an answer here, not a reason to end this process.
	struct sigaction ignore = {}, previous = {};
	ignore.sa_handler = SIG_IGN;
	sigaction(SIGPIPE, &ignore, &previous);
	fed = {};
	// A write may take part of a chunk: if 6 of 10 bytes go, the next one offers 4 from offset 6.
	for (std::size_t i = 0; i < count && !fed.closedEarly; ++i)
		for (std::size_t done = 0; done < chunk.size();) {
			const ssize_t n = write(in[1], chunk.data() + done, chunk.size() - done);
			if (n < 0 && errno == EINTR)
				continue;
			if (n < 0) {
				fed.closedEarly = errno == EPIPE;
				break;
			}
			done += std::size_t(n);
			fed.written += std::size_t(n);
		}
	sigaction(SIGPIPE, &previous, nullptr);
	// Ends the child's input; a program that reads to the end would otherwise never finish, so
	// this precedes ReadAll.
	close(in[1]);
	const bool inTime = ReadAll(err[0], outcome.err);
	Finish(pid, inTime, outcome);
	close(err[0]);
	return outcome;
}

} // namespace cli_test
