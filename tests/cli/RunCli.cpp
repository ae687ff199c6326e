#include "RunCli.h"

#include "support/Process.h"

#include <gtest/gtest.h>

namespace cli_test {

Outcome RunCli(const std::vector<std::string>& args, const Options& options)
{
	std::vector<std::string> argv{options.program.string()};
	argv.insert(argv.end(), args.begin(), args.end());
	testing_support::ProcessResult result =
		testing_support::RunProcess(argv, {options.cwd, options.env, options.input, options.timeoutSeconds});
	if (!result.started)
		ADD_FAILURE() << result.err;
	return {result.status, std::move(result.out), std::move(result.err)};
}

} // namespace cli_test
