// What vestrel-cli takes of memory, measured on the child itself: files whose data cannot hold the picture they
// declare are refused before anything of its size exists, --memory is a cap the jobs together never pass, and
// standard input is judged by its header as a named file is.

#include "RunCli.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace testing_support;
using namespace cli_test;

namespace {

#ifdef VESTREL_SANITIZED
constexpr bool kMeasured = false; // sanitizers keep memory of their own: shadow, quarantine
#else
constexpr bool kMeasured = true;
#endif

/// The run's peak resident memory stayed below `mib`.
void ExpectPeakBelow(const Outcome& o, long mib)
{
	if (kMeasured) {
		EXPECT_LT(o.peakKiB, mib << 10);
	}
}

/// The JSON reason of a line ("not-a-picture", "no-symbol", ...).
std::string Reason(const std::string& line)
{
	const std::string key = "\"reason\":\"";
	const std::size_t at = line.find(key);
	return at == std::string::npos ? ""
								   : line.substr(at + key.size(), line.find('"', at + key.size()) - at - key.size());
}

} // namespace

// A few dozen bytes declaring 10000 x 10000 pixels, which their data cannot hold (or, a JPEG, no scan data at all):
// each made vestrel-cli take from 300 MB to 1 GB before a library found the data missing.
TEST(CliMemory, FilesThatCannotHoldTheirPictureAreRefusedBeforeItIsMade)
{
	int claims = 0;
	for (const WorstCase& file : FormatWorstCases("--small")) {
		if (file.name.find("-claim.") == std::string::npos && file.name.find("-no-scan.") == std::string::npos)
			continue;
		SCOPED_TRACE(file.name);
		++claims;
		const Outcome o = RunCli({"--json", file.path.string()});
		EXPECT_EQ(o.status, 2);
		EXPECT_EQ(Reason(o.out), "not-a-picture") << o.out;
		EXPECT_NE(o.err.find(": damaged "), std::string::npos) << o.err;
		ExpectPeakBelow(o, 64);
	}
	// GIF, WebP, PNG interlaced and not, JPEG, TIFF.
	EXPECT_GE(claims, 6);
}

// Whole pictures in files of kilobytes, two at a time: those within the budget are read, two at once, and the two
// that need more than all of it are refused with the budget named; the process never takes more.
TEST(CliMemory, TheBudgetIsACapForABatchOfBombs)
{
	const std::vector<WorstCase> files = FormatWorstCases("--bombs");
	std::vector<std::string> args{"-j", "2", "--memory=512M", "--json"};
	for (const WorstCase& file : files)
		args.push_back(file.path.string());
	const Outcome o = RunCli(args);
	EXPECT_EQ(o.status, 2);
	ExpectPeakBelow(o, 512);
	std::istringstream lines(o.out);
	std::string line;
	int overBudget = 0;
	for (const WorstCase& file : files) {
		SCOPED_TRACE(file.name);
		ASSERT_TRUE(std::getline(lines, line));
		EXPECT_NE(line.find(file.path.string()), std::string::npos) << line;
		if (file.loads) {
			EXPECT_EQ(Reason(line), "no-symbol") << line;
			continue;
		}
		if (Reason(line) != "picture-too-large") {
			EXPECT_EQ(Reason(line), "not-a-picture") << line;
			continue;
		}
		++overBudget;
		EXPECT_NE(line.find("picture too large (10000x10000 pixels need about "), std::string::npos) << line;
		EXPECT_NE(line.find("; the memory budget is 512 MiB)"), std::string::npos) << line;
	}
	EXPECT_EQ(overBudget, 2);
}

// Standard input is refused by the header that refuses the named file, in the same words, before the endless data
// after it are read: the writer finds the pipe closed. So is one beyond the budget --memory sets.
TEST(CliMemory, StandardInputIsRefusedByItsHeader)
{
	// A PNG's signature, its header declaring 16000 x 16000 RGB pixels and the start of a pixel chunk of 2 GiB; zeros
	// follow, as many as the pipe takes.
	const unsigned char header[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
									0x44, 0x52, 0x00, 0x00, 0x3e, 0x80, 0x00, 0x00, 0x3e, 0x80, 0x08, 0x02, 0x00, 0x00,
									0x00, 0xce, 0x1c, 0x48, 0x89, 0x7f, 0xff, 0xff, 0xff, 0x49, 0x44, 0x41, 0x54};
	std::string chunk(std::begin(header), std::end(header));
	chunk.resize(std::size_t{1} << 20);
	const auto named = TempPath(".png");
	WriteFile(named, {chunk.begin(), chunk.end()});
	const Outcome file = RunCli({named.string()});
	EXPECT_EQ(file.status, 2);
	EXPECT_EQ(file.err, "vestrel-cli: " + named.string() +
							": picture too large (16000x16000 pixels; the limit is 100 "
							"megapixels)\n");

	Fed fed;
	const Outcome piped = RunCliFed({"-"}, chunk, 1000, fed);
	EXPECT_EQ(piped.status, 2);
	EXPECT_EQ(piped.err, "vestrel-cli: -: " + file.err.substr(("vestrel-cli: " + named.string() + ": ").size()));
	EXPECT_TRUE(fed.closedEarly);
	// The head and what the pipe holds; a read to the limit would have taken 513 MiB.
	EXPECT_LT(fed.written, std::size_t{16} << 20);
	ExpectPeakBelow(piped, 64);

	// Under --memory, a picture that needs more than the budget, whatever the stream's length.
	const auto large = TempPath(".png");
	Convert({"-size", "4000x4000", "xc:white", "PNG24:" + large.string()});
	Options piping;
	piping.input = large;
	const Outcome capped = RunCli({"--memory=100M", "-"}, piping);
	EXPECT_EQ(capped.status, 2);
	EXPECT_EQ(capped.err.rfind("vestrel-cli: -: picture too large (4000x4000 pixels need about ", 0), 0u) << capped.err;
	EXPECT_NE(capped.err.find("; the memory budget is 100 MiB)"), std::string::npos) << capped.err;
	ExpectPeakBelow(capped, 64);
}

// A JPEG whose comment fills its head keeps its size from the budget until it is read: then it is judged, named or
// piped, before its picture is made.
TEST(CliMemory, AFileWhoseHeadHidesItsSizeIsJudgedOnceRead)
{
	const auto jpeg = TempPath(".jpg");
	Convert({"-size", "4000x4000", "xc:white", "-set", "comment", std::string(100000, 'c'), "JPEG:" + jpeg.string()});
	Options piping;
	piping.input = jpeg;
	for (const Outcome& o : {RunCli({"--memory=100M", jpeg.string()}), RunCli({"--memory=100M", "-"}, piping)}) {
		EXPECT_EQ(o.status, 2);
		EXPECT_NE(o.err.find(": picture too large (4000x4000 pixels need about "), std::string::npos) << o.err;
		EXPECT_NE(o.err.find("; the memory budget is 100 MiB)"), std::string::npos) << o.err;
		ExpectPeakBelow(o, 64);
	}
	const Outcome read = RunCli({"--memory=300M", "-"}, piping);
	EXPECT_EQ(read.status, 1) << read.err;
}
