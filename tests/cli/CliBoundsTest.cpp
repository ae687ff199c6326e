// What no picture may do to vestrel-cli: end it with a signal (pictures of one row, one column, a few pixels),
// or hold up the files after it (--timeout).

#include "RunCli.h"
#include "support/ExtremeShapes.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace testing_support;
using namespace cli_test;

namespace {

const std::string kQrSample = (SourceDir() / "samples/qrcode.bmp").string();
const std::string kQrText = "Vestrel reads QR Codes: https://example.com/vestrel";

class ExtremeShape : public testing::TestWithParam<std::tuple<Shape, bool>>
{
};

// Every attempt scales these to sizes of 0 or 1 pixel somewhere: the turned picture and the thorough stage too.
TEST_P(ExtremeShape, EndsWithAReasonNeverASignal)
{
	const auto [shape, striped] = GetParam();
	const std::string file = ShapeFile(shape, striped).string();
	const Outcome outcome = RunCli({"--json", "--all", "--try-rotate", file});
	EXPECT_EQ(outcome.status, 1) << outcome.err;
	EXPECT_NE(outcome.out.find("\"reason\":\"no-symbol\""), std::string::npos) << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(Cli, ExtremeShape, testing::Combine(testing::ValuesIn(ExtremeShapes()), testing::Bool()),
						 [](const testing::TestParamInfo<std::tuple<Shape, bool>>& info) {
							 return std::get<0>(info.param).Name() + (std::get<1>(info.param) ? "_striped" : "_white");
						 });

/// A 36-megapixel checkerboard, as a PGM file: its first attempt alone takes far more than 50 ms of processor time.
std::string LargeCheckerboard()
{
	static const std::string path = [] {
		const auto file = TempPath(".pgm");
		std::ofstream out(file, std::ios::binary);
		constexpr int kSide = 6000;
		out << "P5\n" << kSide << ' ' << kSide << "\n255\n";
		std::string row(kSide, '\0');
		for (int y = 0; y < kSide; ++y) {
			for (int x = 0; x < kSide; ++x)
				row[std::size_t(x)] = char((x / 4 + y / 4) % 2 ? 255 : 0);
			out.write(row.data(), kSide);
		}
		return file.string();
	}();
	return path;
}

// The reader is given up on while it runs: the batch writes the timeout when the time comes and goes on with the
// next file, in order, and the program ends without waiting for that reading.
TEST(CliTimeout, GivesUpOnALongReadingAndGoesOn)
{
	const std::string large = LargeCheckerboard();
	const std::string missing = (TempDir() / "missing.png").string();
	for (const char* jobs : {"-j1", "-j2"}) {
		const Outcome plain = RunCli({jobs, "--timeout=0.05", large, missing});
		EXPECT_EQ(plain.status, 2) << jobs;
		EXPECT_EQ(plain.err, "vestrel-cli: " + large + ": timeout (no result within 0.05 s)\nvestrel-cli: " + missing +
								 ": No such file or directory\n")
			<< jobs;
		EXPECT_EQ(plain.out, "") << jobs;

		const Outcome json = RunCli({jobs, "--json", "--timeout=0.05", large, missing});
		EXPECT_EQ(json.status, 2) << jobs;
		EXPECT_EQ(json.out, "{\"file\":\"" + large +
								"\",\"status\":\"error\",\"reason\":\"timeout\",\"error\":\"timeout (no result "
								"within 0.05 s)\"}\n{\"file\":\"" +
								missing +
								"\",\"status\":\"error\",\"reason\":\"file-unreadable\",\"error\":\"No such file or "
								"directory\"}\n")
			<< jobs;
	}
}

// With the plug-in, which is never called twice at once, the attempts stop: each file waits for the one running
// when its time passed, and no attempt begins after it.
TEST(CliTimeout, NoAttemptOfThePlugInBeginsAfterTheTime)
{
	const auto folder = TempDir() / "slow-plugin";
	std::filesystem::create_directories(folder);
	std::filesystem::copy_file(VESTREL_CLI, folder / "vestrel-cli");
	std::filesystem::copy_file(SLOW_PLUGIN, folder / "doDecode.so");
	const auto log = TempPath(".log");
	Options options;
	options.program = folder / "vestrel-cli";
	options.env["VESTREL_PLUGIN_LOG"] = log.string();
	const Outcome outcome = RunCli({"--decoder-plugin", "--timeout=0.1", kQrSample, kQrSample}, options);
	EXPECT_EQ(outcome.status, 2);
	const std::string line = "vestrel-cli: " + kQrSample + ": timeout (no result within 0.1 s)\n";
	EXPECT_EQ(outcome.err, line + line);
	// Each attempt takes 300 ms: one attempt a file, where five would run without the limit.
	const auto calls = ReadFile(log);
	EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 2);
}

// A limit the decoding keeps changes nothing.
TEST(CliTimeout, AFileWithinTheLimitReadsAsWithout)
{
	const Outcome without = RunCli({"--json", kQrSample});
	const Outcome within = RunCli({"--json", "--timeout=600", kQrSample});
	EXPECT_EQ(within.status, 0);
	EXPECT_EQ(within.out, without.out);
	EXPECT_EQ(within.err, without.err);
}

TEST(CliTimeout, ALimitThatIsNoNumberOfSecondsIsAUsageError)
{
	for (const char* value : {"0", "-1", "abc", "", "5s", "nan", "inf", "1e3", "99999999999"}) {
		const Outcome outcome = RunCli({std::string("--timeout=") + value, kQrSample});
		EXPECT_EQ(outcome.status, 2) << value;
		EXPECT_TRUE(outcome.out.empty()) << value;
		EXPECT_EQ(outcome.err.rfind("vestrel-cli: --timeout needs a number of seconds above 0", 0), 0u)
			<< value << ": " << outcome.err;
	}
}

} // namespace
