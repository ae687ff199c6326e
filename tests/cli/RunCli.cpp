#include "RunCli.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace cli_test {

using testing_support::TempPath;

namespace {

std::string Slurp(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

} // namespace

Outcome RunCli(const std::vector<std::string>& args, const Options& options)
{
	std::vector<std::string> argv{options.program.string()};
	argv.insert(argv.end(), args.begin(), args.end());
	std::vector<char*> argp;
	for (auto& a : argv)
		argp.push_back(a.data());
	argp.push_back(nullptr);

	std::vector<std::string> envStrings;
	for (char** e = environ; *e; ++e) {
		const std::string entry = *e;
		if (!options.env.count(entry.substr(0, entry.find('='))))
			envStrings.push_back(entry);
	}
	for (const auto& [name, value] : options.env)
		if (value)
			envStrings.push_back(name + "=" + *value);
	std::vector<char*> envp;
	for (auto& e : envStrings)
		envp.push_back(e.data());
	envp.push_back(nullptr);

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
	const int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	Outcome outcome;
	if (rc != 0) {
		ADD_FAILURE() << "cannot run " << argv[0] << ": " << std::strerror(rc);
		return outcome;
	}
	// A run that blocks (on a FIFO, say) must fail the test, not hang it.
	int status = 0;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
	while (waitpid(pid, &status, WNOHANG) == 0) {
		if (std::chrono::steady_clock::now() > deadline) {
			kill(pid, SIGKILL);
			waitpid(pid, &status, 0);
			ADD_FAILURE() << "vestrel-cli did not end within " << options.timeoutSeconds << " s";
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	outcome.out = Slurp(outPath);
	outcome.err = Slurp(errPath);
	return outcome;
}

} // namespace cli_test
