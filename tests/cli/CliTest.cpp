// vestrel-cli as scripts use it: the built program, run with its output and exit status captured.

#include "RunCli.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace testing_support;
using namespace cli_test;

namespace {

// Each test starts the program through RunCli and checks three things together: exit status,
// standard output and standard error. The statuses expected are 0 when each file gave a text, 1
// when a readable file held nothing, and 2 for a usage error or an unreadable file, with 2
// outranking 1. Pictures come from the source tree's samples or are made on the spot by
// BlankBitmap and QrWith, whose returned paths also appear in the expected output. Tests share
// TempDir, so fixed names inside it must not clash.
const std::string kQrSample = (SourceDir() / "samples/qrcode.bmp").string();
const std::string kQrText = "Vestrel reads QR Codes: https://example.com/vestrel";
const std::string kEanSample = (SourceDir() / "samples/ean13.bmp").string();

// The static's initialiser runs the conversion on the first call only. Later calls return the same
// path, so a test can pass it as an argument and call again to build the expected message.
std::string BlankBitmap()
{
	static const std::string path = [] {
		const auto file = TempPath(".bmp");
		// Without TrueColor, ImageMagick may store a one-colour picture with a palette; the BMP3
		// prefix fixes the BMP variant too.
		Convert({"-size", "80x60", "xc:white", "-type", "TrueColor", "BMP3:" + file.string()});
		return file.string();
	}();
	return path;
}

// With --esc Zint itself resolves backslash escapes in the data. A C++ literal therefore needs two
// backslashes: "\\n" reaches Zint as backslash and n, and is encoded as one newline byte.
std::string QrWith(const std::string& data, std::vector<std::string> extra = {})
{
	std::vector<std::string> args{"-b", "58", "--quietzones", "--esc", "-d", data};
	args.insert(args.end(), extra.begin(), extra.end());
	return Zint(args, TempPath(".bmp")).string();
}

// A folder holding a copy of vestrel-cli, optionally with the echo plug-in beside it.
std::filesystem::path InstalledCopy(const std::string& name, bool withPlugin)
{
	const auto folder = TempDir() / name;
	std::filesystem::create_directories(folder);
	// copy_file throws if the target exists, so each caller needs a folder name of its own.
	std::filesystem::copy_file(VESTREL_CLI, folder / "vestrel-cli");
	if (withPlugin)
		std::filesystem::copy_file(ECHO_PLUGIN, folder / "doDecode.so");
	return folder;
}

} // namespace

TEST(Cli, HelpGoesToStandardOutput)
{
	// The second row shows that --help wins over an unknown option standing before it, and that
	// x.bmp is never missed.
	for (const auto& args :
		 {std::vector<std::string>{"--help"}, std::vector<std::string>{"--bogus", "--help", "x.bmp"}}) {
		const Outcome o = RunCli(args);
		EXPECT_EQ(o.status, 0);
		// Searching backwards from position 0 can match only there, so this means "starts with".
		EXPECT_EQ(o.out.rfind("Usage: vestrel-cli", 0), 0u) << o.out;
		EXPECT_EQ(o.err, "");
	}
}

TEST(Cli, UsageErrors)
{
	// The second half of each pair must appear in the error text. "-jx" has to be reported as -j,
	// and a -j at the very end fails for want of its number.
	for (const auto& [args, mention] :
		 {std::pair{std::vector<std::string>{}, std::string("no FILE")},
		  std::pair{std::vector<std::string>{"--bogus", kQrSample}, std::string("--bogus")},
		  std::pair{std::vector<std::string>{"--utf8"}, std::string("no FILE")},
		  std::pair{std::vector<std::string>{"--charset=latin9", kQrSample}, std::string("--charset=latin9")},
		  std::pair{std::vector<std::string>{"--charset", kQrSample}, std::string("--charset")},
		  std::pair{std::vector<std::string>{"-j", "0", kQrSample}, std::string("-j")},
		  std::pair{std::vector<std::string>{"-jx", kQrSample}, std::string("-j")},
		  std::pair{std::vector<std::string>{kQrSample, "-j"}, std::string("-j")}}) {
		const Outcome o = RunCli(args);
		EXPECT_EQ(o.status, 2);
		// Several rows also name a readable sample; its text must not be printed once an argument
		// is wrong.
		EXPECT_EQ(o.out, "");
		EXPECT_NE(o.err.find(mention), std::string::npos) << o.err;
		EXPECT_NE(o.err.find("Usage: vestrel-cli"), std::string::npos);
	}
}

TEST(Cli, OneFile)
{
	// A single file's result carries no file name, unlike those of several files below.
	const Outcome found = RunCli({kQrSample});
	EXPECT_EQ(found.status, 0);
	EXPECT_EQ(found.out, kQrText + "\n");
	EXPECT_EQ(found.err, "");

	const Outcome none = RunCli({BlankBitmap()});
	EXPECT_EQ(none.status, 1);
	EXPECT_EQ(none.out, "");
	EXPECT_EQ(none.err, kNothingFound + "\n");
}

TEST(Cli, SeveralFilesOneLineEach)
{
	const std::string twoLines = QrWith("first line\\nsecond line");
	const Outcome all = RunCli({kQrSample, twoLines, kEanSample});
	EXPECT_EQ(all.status, 0);
	// A text's newline is escaped, so that it cannot start a line of its own.
	EXPECT_EQ(all.out, kQrSample + ": " + kQrText + "\n" + twoLines + ": first line\\x0asecond line\n" + kEanSample +
						   ": 5901234123457\n");
	EXPECT_EQ(all.err, "");

	const Outcome some = RunCli({kQrSample, BlankBitmap()});
	// One success does not hide a failure: the text still goes to standard output, the blank
	// file's message to standard error, and the status is 1.
	EXPECT_EQ(some.status, 1);
	EXPECT_EQ(some.out, kQrSample + ": " + kQrText + "\n");
	EXPECT_EQ(some.err, BlankBitmap() + ": " + kNothingFound + "\n");
}

TEST(Cli, UnreadableFilesAreNamedAndTheRestGoesOn)
{
	// This file must never be created; the test of parallel jobs relies on the same name being
	// absent.
	const std::string missing = (TempDir() / "missing.bmp").string();
	const std::string folder = TempDir().string();
	const Outcome o = RunCli({missing, kQrSample, folder, BlankBitmap()});
	// The blank picture alone would give 1, but the unreadable files raise the status to 2.
	EXPECT_EQ(o.status, 2);
	EXPECT_EQ(o.out, kQrSample + ": " + kQrText + "\n");
	EXPECT_NE(o.err.find("vestrel-cli: " + missing + ": No such file or directory\n"), std::string::npos) << o.err;
	EXPECT_NE(o.err.find("vestrel-cli: " + folder + ": is a folder"), std::string::npos) << o.err;
	EXPECT_NE(o.err.find(BlankBitmap() + ": " + kNothingFound), std::string::npos) << o.err;

	const Outcome alone = RunCli({missing});
	EXPECT_EQ(alone.status, 2);
	EXPECT_EQ(alone.out, "");
}

TEST(Cli, ParallelJobsKeepTheOrderOfTheFiles)
{
	// The first file takes longest (five attempts on noise), so later files finish first.
	const std::string noise = (TempDir() / "noise.bmp").string();
	// The fixed seed keeps the noise the same between runs, since the expected output below
	// depends on nothing being found in it.
	Convert({"-size", "900x700", "xc:gray", "-seed", "1", "+noise", "Random", "-type", "TrueColor", "BMP3:" + noise});
	const std::string missing = (TempDir() / "missing.bmp").string();
	const std::vector<std::string> files{noise, kQrSample, BlankBitmap(), missing, kEanSample, QrWith("last")};
	std::vector<std::string> one{"-j", "1"};
	one.insert(one.end(), files.begin(), files.end());
	// The run with one job is the reference: its output is checked in full, then the parallel runs
	// are compared with it.
	const Outcome serial = RunCli(one);
	EXPECT_EQ(serial.status, 2);
	EXPECT_EQ(serial.out, kQrSample + ": " + kQrText + "\n" + kEanSample + ": 5901234123457\n" + files[5] + ": last\n");
	// Three jobs are fewer than the six files, so some files must wait; eight are more than there
	// are files.
	for (const std::string jobs : {"-j3", "-j8"}) {
		std::vector<std::string> args{jobs};
		args.insert(args.end(), files.begin(), files.end());
		const Outcome parallel = RunCli(args);
		EXPECT_EQ(parallel.status, serial.status) << jobs;
		EXPECT_EQ(parallel.out, serial.out) << jobs;
		EXPECT_EQ(parallel.err, serial.err) << jobs;
	}
}

TEST(Cli, DoubleDashEndsOptions)
{
	const Outcome o = RunCli({"--", "--json"});
	EXPECT_EQ(o.status, 2);
	// The message is what proves the point, since --json taken as an option would leave no FILE
	// and also end with 2.
	EXPECT_NE(o.err.find("vestrel-cli: --json: No such file or directory"), std::string::npos) << o.err;
}

TEST(Cli, JsonLines)
{
	// After Zint's escapes the symbol holds 22 bytes: quotes, one backslash, a newline, a tab,
	// byte 01 and the three UTF-8 bytes of 你. Each needs different treatment in JSON.
	const std::string tricky = QrWith("say \"hi\" \\\\ \\n\\ttab \\x01 \\xE4\\xBD\\xA0", {"--binary"});
	const Outcome o = RunCli({"--json", "--utf8", tricky, BlankBitmap()});
	EXPECT_EQ(o.status, 1);
	// With --json a file without a symbol is reported as a line on standard output, so standard
	// error stays empty though the status is 1.
	EXPECT_EQ(o.err, "");
	std::istringstream lines(o.out);
	std::string first, second, extra;
	// These must be ASSERTs: the substr near the end of the first line would throw on an empty
	// string.
	ASSERT_TRUE(std::getline(lines, first));
	ASSERT_TRUE(std::getline(lines, second));
	EXPECT_FALSE(std::getline(lines, extra));

	const std::string head = "{\"file\":\"" + tricky + "\",\"status\":\"解码成功\",\"reason\":null,\"format\":\"";
	EXPECT_EQ(first.substr(0, head.size()), head) << first;
	const std::string middle = "\"text\":\"say \\\"hi\\\" \\\\ \\n\\ttab \\u0001 你\","
							   "\"bytes\":\"c2F5ICJoaSIgXCAKCXRhYiABIOS9oA==\",\"attempt\":0,\"scale\":2,"
							   "\"rotation\":0,\"points\":[[";
	EXPECT_NE(first.find(middle), std::string::npos) << first;
	EXPECT_EQ(first.substr(first.size() - 3), "]]}");
	// The count covers the whole line: one bracket opens the list and four open the pairs, so
	// neither text nor path may contain one.
	EXPECT_EQ(std::count(first.begin(), first.end(), '['), 5); // four points

	EXPECT_EQ(second, "{\"file\":\"" + BlankBitmap() + "\",\"status\":\"" + kNothingFoundStatus +
						  "\",\"reason\":\"no-symbol\",\"format\":\"\",\"text\":\"\",\"bytes\":\"\","
						  "\"attempt\":null,\"scale\":null,"
						  "\"rotation\":null,"
						  "\"points\":[]}");
}

TEST(Cli, JsonFileNamesAreWellFormedUtf8)
{
	// FF can never occur in UTF-8. The JSON shows U+FFFD (EF BF BD) in its place, while the file
	// must still be opened under its real name.
	const auto odd = TempDir() / "a\"b\xFF.bmp";
	std::filesystem::copy_file(kQrSample, odd);
	const Outcome o = RunCli({"--json", odd.string()});
	EXPECT_EQ(o.status, 0);
	EXPECT_EQ(o.out.rfind("{\"file\":\"" + (TempDir() / "a\\\"b\xEF\xBF\xBD.bmp").string() + "\",", 0), 0u) << o.out;
}

TEST(Cli, Utf8OrTheLocaleCodePage)
{
	const std::string nihao = QrWith("\\xE4\\xBD\\xA0\\xE5\\xA5\\xBD", {"--binary"});
	struct Case
	{
		bool utf8;
		const char* lang;
		std::string text;
	};
	// The six bytes E4 BD A0 E5 A5 BD are two characters in UTF-8, six in CP1252 at one byte each,
	// and three in GB18030, paired as E4BD, A0E5 and A5BD.
	const Case cases[] = {
		{true, "C", "你好"},
		{false, "en_US.UTF-8", "\u00E4\u00BD\u00A0\u00E5\u00A5\u00BD"}, // CP1252
		{false, "zh_CN.UTF-8", "浣犲ソ"},                               // the same bytes as GB18030
	};
	for (const auto& c : cases) {
		Options options;
		// LC_ALL and LC_CTYPE take precedence over LANG, so values inherited from the caller's
		// shell would decide instead of the case.
		options.env = {{"LC_ALL", std::nullopt}, {"LC_CTYPE", std::nullopt}, {"LANG", c.lang}};
		std::vector<std::string> args;
		// Undeclared bytes in ANSI mode; the default reads them as UTF-8 since it became auto.
		args.push_back(c.utf8 ? "--utf8" : "--charset=ansi");
		args.push_back(nihao);
		const Outcome o = RunCli(args, options);
		EXPECT_EQ(o.status, 0);
		EXPECT_EQ(o.out, c.text + "\n") << c.lang;
	}
}

TEST(Cli, DecoderPluginBesideTheProgram)
{
	const auto withPlugin = InstalledCopy("with-plugin", true);
	Options beside;
	beside.program = withPlugin / "vestrel-cli";
	const Outcome used = RunCli({"--decoder-plugin", kQrSample}, beside);
	EXPECT_EQ(used.status, 0);
	EXPECT_EQ(used.out.rfind("464x464 ", 0), 0u) << used.out; // the plug-in's answer at x2, not the QR text
	EXPECT_EQ(RunCli({kQrSample}, beside).out, kQrText + "\n") << "the plug-in only runs when asked for";

	// A plug-in in the working directory is never loaded: the built-in engines answer.
	const auto without = InstalledCopy("without-plugin", false);
	// The working directory does hold a doDecode.so here, so a lookup by bare relative path would
	// find it and change the answer.
	Options elsewhere;
	elsewhere.program = without / "vestrel-cli";
	elsewhere.cwd = withPlugin;
	const Outcome ignored = RunCli({"--decoder-plugin", kQrSample}, elsewhere);
	EXPECT_EQ(ignored.status, 0);
	EXPECT_EQ(ignored.out, kQrText + "\n");
}
