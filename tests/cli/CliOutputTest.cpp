// What vestrel-cli reports: the version, JSON lines read back by a JSON parser, every symbol of a
// picture with --all, upright 1-D codes with --try-rotate, and every byte of a symbol on its way out to a
// pipe, a terminal or a failing standard output.

#include "RunCli.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace testing_support;
using namespace cli_test;
using nlohmann::json;

namespace {

const std::string kQrSample = (SourceDir() / "samples/qrcode.bmp").string();

/// The bytes a base64 member of the output stands for.
std::string Base64Decoded(const json& member)
{
	static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string bytes;
	uint32_t bits = 0;
	int count = 0;
	for (const char c : member.get<std::string>()) {
		if (c == '=')
			break;
		const auto value = digits.find(c);
		EXPECT_NE(value, std::string::npos) << member;
		bits = (bits << 6) | uint32_t(value & 63);
		if ((count += 6) >= 8) {
			count -= 8;
			bytes += char((bits >> count) & 0xFF);
		}
	}
	return bytes;
}

std::vector<json> JsonLines(const std::string& out)
{
	std::vector<json> lines;
	std::istringstream in(out);
	for (std::string line; std::getline(in, line);)
		lines.push_back(json::parse(line));
	return lines;
}

struct Placed
{
	std::string text;
	int left, top; ///< where the symbol's picture went on the canvas
	std::filesystem::path picture;
};

/// A white canvas with the symbols at their places, written as PNG.
std::string Canvas(int width, int height, const std::vector<Placed>& symbols)
{
	const auto file = TempPath(".png");
	std::vector<std::string> args{"-size", std::to_string(width) + "x" + std::to_string(height), "xc:white"};
	for (const Placed& s : symbols) {
		args.insert(args.end(), {s.picture.string(), "-geometry",
								 "+" + std::to_string(s.left) + "+" + std::to_string(s.top), "-composite"});
	}
	args.push_back("PNG:" + file.string());
	Convert(args);
	return file.string();
}

std::filesystem::path Symbol(const std::string& type, const std::string& data, std::vector<std::string> extra = {})
{
	std::vector<std::string> args{"-b", type, "--quietzones", "-d", data};
	args.insert(args.end(), extra.begin(), extra.end());
	return Zint(args, TempPath(".png"));
}

std::string BlankCanvas()
{
	return Canvas(120, 90, {});
}

// A found symbol's points lie on the symbol's own picture where it was placed (a pixel of slack).
void ExpectPointsOn(const json& symbol, const Placed& placed)
{
	const auto size = [&] {
		std::string out;
		RunCapture({"/usr/bin/identify", "-format", "%w %h", placed.picture.string()}, out);
		std::istringstream in(out);
		int w = 0, h = 0;
		in >> w >> h;
		return std::pair{w, h};
	}();
	ASSERT_FALSE(symbol["points"].empty());
	for (const json& point : symbol["points"]) {
		const double x = point[0], y = point[1];
		EXPECT_GE(x, placed.left - 1.0) << symbol;
		EXPECT_LE(x, placed.left + size.first + 1.0) << symbol;
		EXPECT_GE(y, placed.top - 1.0) << symbol;
		EXPECT_LE(y, placed.top + size.second + 1.0) << symbol;
	}
}

} // namespace

TEST(CliOutput, Version)
{
	const Outcome o = RunCli({"--version"});
	EXPECT_EQ(o.status, 0);
	EXPECT_EQ(o.out, "vestrel-cli 1.0.0.4\n");
	EXPECT_EQ(o.err, "");
}

TEST(CliOutput, JsonPointsAreInTheInputPicturesPixels)
{
	// Two QR Codes of different sizes on canvases of their own.
	const Placed small{"small one", 100, 40, Symbol("58", "small one")};
	const Placed large{"large one", 30, 200, Symbol("58", "large one", {"--scale=8"})};
	const std::string smallCanvas = Canvas(300, 150, {small});
	const std::string largeCanvas = Canvas(700, 800, {large});
	const Outcome o = RunCli({"--json", smallCanvas, largeCanvas, "/dev/null"});
	EXPECT_EQ(o.status, 2);
	const std::vector<json> lines = JsonLines(o.out);
	ASSERT_EQ(lines.size(), 3u) << o.out;

	const double scales[] = {2, 1, 0.8, 0.3, 0.08};
	for (std::size_t i = 0; i < 2; ++i) {
		const json& line = lines[i];
		const Placed& placed = i == 0 ? small : large;
		SCOPED_TRACE(line.dump());
		EXPECT_EQ(line["status"], "解码成功");
		EXPECT_EQ(line["text"], placed.text);
		ASSERT_TRUE(line["attempt"].is_number_integer());
		EXPECT_EQ(line["scale"], scales[line["attempt"].get<int>()]);
		EXPECT_EQ(line["rotation"], 0);
		EXPECT_EQ(line["points"].size(), 4u);
		ExpectPointsOn(line, placed);
	}
	EXPECT_EQ(lines[2], json::parse(R"({"file":"/dev/null","status":"error","reason":"file-unreadable",)"
									R"("error":"is a device, not a picture file"})"));
}

TEST(CliOutput, AllSymbolsOfAPicture)
{
	const std::vector<Placed> placed{
		{"QR part", 20, 20, Symbol("58", "QR part")},
		{"CODE128 part", 400, 40, Symbol("20", "CODE128 part")},
		{"PDF417 part", 60, 330, Symbol("55", "PDF417 part")},
	};
	const std::string picture = Canvas(900, 600, placed);

	const Outcome first = RunCli({picture});
	EXPECT_EQ(first.status, 0);
	EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1) << "one symbol unless --all";

	const Outcome lines = RunCli({"--all", "--show-format", picture});
	EXPECT_EQ(lines.status, 0);
	std::multiset<std::string> texts;
	std::istringstream in(lines.out);
	for (std::string line; std::getline(in, line);)
		texts.insert(line);
	EXPECT_EQ(texts, (std::multiset<std::string>{"QRCode: QR part", "Code128: CODE128 part", "PDF417: PDF417 part"}));

	const Outcome o = RunCli({"--all", "--json", picture, BlankCanvas()});
	EXPECT_EQ(o.status, 1);
	const std::vector<json> objects = JsonLines(o.out);
	ASSERT_EQ(objects.size(), 2u);
	ASSERT_EQ(objects[0]["symbols"].size(), 3u) << objects[0];
	for (const json& symbol : objects[0]["symbols"]) {
		const auto p =
			std::find_if(placed.begin(), placed.end(), [&](const Placed& s) { return s.text == symbol["text"]; });
		ASSERT_NE(p, placed.end()) << symbol;
		ExpectPointsOn(symbol, *p);
	}
	EXPECT_EQ(objects[1]["symbols"], json::array());
	EXPECT_EQ(objects[1]["status"], kNothingFoundStatus);
}

TEST(CliOutput, TryRotateReadsUprightBarcodes)
{
	const Placed ean{"5901234123457", 40, 30, Symbol("13", "590123412345", {"--rotate=90"})};
	const std::string picture = Canvas(200, 300, {ean});
	// The five attempts never turn a picture; the thorough stage after them does (below).
	const Outcome upright = RunCli({"--fast", picture});
	EXPECT_EQ(upright.status, 1) << upright.out;

	const Outcome turned = RunCli({"--try-rotate", "--json", picture});
	EXPECT_EQ(turned.status, 0);
	const std::vector<json> lines = JsonLines(turned.out);
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(lines[0]["text"], ean.text);
	EXPECT_EQ(lines[0]["rotation"], 90);
	ExpectPointsOn(lines[0], ean);

	// Codes found upright are reported as before.
	EXPECT_EQ(RunCli({"--try-rotate", kQrSample}).status, 0);

	// Without --try-rotate the thorough stage reads it, turning it in the reader library: points in the
	// picture's own pixels, no rotation of the picture reported.
	const std::vector<json> thorough = JsonLines(RunCli({"--json", picture}).out);
	ASSERT_EQ(thorough.size(), 1u);
	EXPECT_EQ(thorough[0]["text"], ean.text);
	EXPECT_EQ(thorough[0]["attempt"], "thorough:local");
	EXPECT_EQ(thorough[0]["rotation"], 0);
	ExpectPointsOn(thorough[0], ean);
}

TEST(CliOutput, SymbologyNamedBeforeTheTextAndInJson)
{
	const struct
	{
		std::filesystem::path picture;
		std::string format;
	} cases[] = {
		{kQrSample, "QRCode"},
		{SourceDir() / "samples/ean13.bmp", "EAN-13"},
		{SourceDir() / "samples/pdf417.bmp", "PDF417"},
		{Symbol("20", "Code 128 text"), "Code128"},
		{Symbol("71", "Data Matrix text"), "DataMatrix"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.picture);
		const Outcome plain = RunCli({c.picture.string()});
		ASSERT_EQ(plain.status, 0) << plain.err;
		const Outcome named = RunCli({"--show-format", c.picture.string()});
		EXPECT_EQ(named.out, c.format + ": " + plain.out);
		const std::vector<json> lines = JsonLines(RunCli({"--json", c.picture.string()}).out);
		ASSERT_EQ(lines.size(), 1u);
		EXPECT_EQ(lines[0]["format"], c.format);
	}
}

TEST(CliOutput, ControlCharactersCannotReachTheTerminalUnlessRaw)
{
	// An escape sequence that would retitle the terminal, a bell, a carriage return, a right-to-left override
	// and a line separator; tab stays.
	const std::string picture = Symbol("58",
									   "A\\e]0;pwned\\a\\rB\\tC\xe2\x80\xae"
									   "D\xe2\x80\xa8"
									   "E",
									   {"--esc"})
									.string();
	const std::string decoded = "A\x1b]0;pwned\a\rB\tC\xe2\x80\xae"
								"D\xe2\x80\xa8"
								"E";

	const Outcome terminal = RunCliInTerminal({picture});
	ASSERT_EQ(terminal.status, 0) << terminal.out;
	EXPECT_EQ(terminal.out, "A\\x1b]0;pwned\\x07\\x0dB\tC\\u202eD\\u2028E\n");
	EXPECT_EQ(RunCliInTerminal({"--raw", picture}).out, decoded + "\n");

	// A pipe gets the text as it is, with or without --raw.
	EXPECT_EQ(RunCli({picture}).out, decoded + "\n");
	EXPECT_EQ(RunCli({"--raw", picture}).out, decoded + "\n");

	const std::vector<json> lines = JsonLines(RunCli({"--json", picture}).out);
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(lines[0]["text"], decoded);
	// Inert on a terminal too: the controls are \u escapes, which a parser reads back as they were.
	const Outcome json = RunCliInTerminal({"--json", picture});
	EXPECT_EQ(json.out.find_first_of("\x1b\a\r"), std::string::npos) << json.out;
	EXPECT_EQ(json.out.find("\xe2\x80"), std::string::npos) << json.out;
	EXPECT_EQ(JsonLines(json.out).at(0)["text"], decoded);
}

TEST(CliOutput, EveryByteOfTheSymbolReachesAPipeRawAndJson)
{
	const struct
	{
		std::filesystem::path picture;
		std::string bytes;
	} cases[] = {
		// Byte mode with a NUL in the middle; then a carriage return and a GS1 group separator.
		{Symbol("58", "before\\0after", {"--binary", "--esc"}), std::string("before\0after", 12)},
		{Symbol("58", "a\\rb\\Gc", {"--esc"}), "a\rb\x1d"
											   "c"},
		{Symbol("71", "x\\0y\\Gz", {"--binary", "--esc"}), std::string("x\0y\x1dz", 5)},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.bytes));
		const Outcome plain = RunCli({c.picture.string()});
		ASSERT_EQ(plain.status, 0) << plain.err;
		EXPECT_EQ(plain.out, c.bytes + "\n");
		EXPECT_EQ(RunCli({"--raw", c.picture.string()}).out, c.bytes + "\n");
		const std::vector<json> lines = JsonLines(RunCli({"--json", c.picture.string()}).out);
		ASSERT_EQ(lines.size(), 1u);
		EXPECT_EQ(lines[0]["text"], c.bytes);
		EXPECT_EQ(Base64Decoded(lines[0]["bytes"]), c.bytes);
		const std::vector<json> all = JsonLines(RunCli({"--json", "--all", c.picture.string()}).out);
		ASSERT_EQ(all.size(), 1u);
		EXPECT_EQ(Base64Decoded(all[0]["symbols"].at(0)["bytes"]), c.bytes);
	}
}

TEST(CliOutput, JsonBytesAreTheSymbolsNotTheText)
{
	// ISO-8859-1 bytes read as text in Auto mode: the text is the conversion, the bytes stay the symbol's.
	const std::string picture = Symbol("20", "caf\\xE9", {"--esc", "--binary"}).string();
	const std::vector<json> lines = JsonLines(RunCli({"--json", picture}).out);
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(lines[0]["text"], "caf\xc3\xa9");
	EXPECT_EQ(Base64Decoded(lines[0]["bytes"]), "caf\xe9");
}

TEST(CliOutput, ATextsNewlineNeverStartsAnotherFilesLine)
{
	const std::string spoof = Symbol("58", "a\\nother.png: spoofed\\rx", {"--esc"}).string();
	const std::string other = kQrSample;
	const std::string expected = spoof + ": a\\x0aother.png: spoofed\\x0dx\n" + other +
								 ": Vestrel reads QR Codes: https://example.com/vestrel\n";
	EXPECT_EQ(RunCli({spoof, other}).out, expected);
	EXPECT_EQ(RunCli({"--raw", spoof, other}).out, expected);
	// One file, or --json: the text is the symbol's.
	EXPECT_EQ(RunCli({spoof}).out, "a\nother.png: spoofed\rx\n");
	EXPECT_EQ(JsonLines(RunCli({"--json", spoof, other}).out).at(0)["text"], "a\nother.png: spoofed\rx");
}

TEST(CliOutput, FileNamesAreEscapedOnATerminalOnly)
{
	const auto folder = TempDir() / "names";
	std::filesystem::create_directories(folder);
	const std::string found = (folder / "q\x1b]0;x\a\xff.png").string();
	const std::string blank = (folder / "b\x1b[2J\xe2\x80\xae.png").string();
	std::filesystem::copy_file(Symbol("58", "hi"), found);
	std::filesystem::copy_file(BlankCanvas(), blank);
	const std::string shownFound = (folder / "q\\x1b]0;x\\x07\\xff.png").string();
	const std::string shownBlank = (folder / "b\\x1b[2J\\u202e.png").string();

	const Outcome terminal = RunCliInTerminal({found, blank});
	EXPECT_EQ(terminal.status, 1);
	EXPECT_EQ(terminal.out, shownFound + ": hi\n" + shownBlank + ": " + kNothingFound + "\n");
	// Standard error on a terminal too: a file that cannot be read, and the attempts of --verbose.
	const Outcome unreadable = RunCliInTerminal({"-v", blank + ".missing", blank});
	EXPECT_EQ(unreadable.out.find('\x1b'), std::string::npos) << unreadable.out;
	EXPECT_NE(unreadable.out.find("vestrel-cli: " + shownBlank + ".missing: "), std::string::npos) << unreadable.out;
	EXPECT_NE(unreadable.out.find("vestrel-cli: " + shownBlank + ": attempt 1 "), std::string::npos) << unreadable.out;

	// A name a glob made that looks like an option is quoted in the usage error.
	const Outcome option = RunCliInTerminal({"-\x1b[2J.png"});
	EXPECT_EQ(option.status, 2);
	EXPECT_EQ(option.out.rfind("vestrel-cli: unknown option -\\x1b[2J.png\n", 0), 0u) << option.out;

	// Through a pipe the names stay as given, so that a script can open the files.
	const Outcome piped = RunCli({found, blank});
	EXPECT_EQ(piped.out, found + ": hi\n");
	EXPECT_EQ(piped.err, blank + ": " + kNothingFound + "\n");
}

TEST(CliOutput, JsonFileNameThatIsNotUtf8KeepsItsBytes)
{
	const std::string latin1 = (TempDir() / "caf\xe9.png").string();
	std::filesystem::copy_file(Symbol("58", "hi"), latin1);
	const Outcome o = RunCli({"--json", latin1, kQrSample});
	EXPECT_EQ(o.status, 0);
	const std::vector<json> lines = JsonLines(o.out);
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0]["file"], (TempDir() / "caf\xef\xbf\xbd.png").string());
	EXPECT_EQ(Base64Decoded(lines[0]["file_bytes"]), latin1);
	// A UTF-8 name needs no bytes beside it.
	EXPECT_EQ(lines[1]["file"], kQrSample);
	EXPECT_FALSE(lines[1].contains("file_bytes"));
	// A file that cannot be read keeps its bytes as well.
	const std::vector<json> missing = JsonLines(RunCli({"--json", latin1 + ".missing"}).out);
	ASSERT_EQ(missing.size(), 1u);
	EXPECT_EQ(Base64Decoded(missing[0]["file_bytes"]), latin1 + ".missing");
}

TEST(CliOutput, AFailedStandardOutputIsAnError)
{
	const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
	ASSERT_GE(full, 0);
	const std::vector<std::string> runs[] = {{kQrSample}, {"--json", kQrSample}, {"--json", "/dev/null"}, {"--help"}};
	for (const auto& args : runs) {
		const Outcome o = RunCliWritingTo(args, full);
		EXPECT_EQ(o.status, 2) << args.front();
		EXPECT_EQ(o.err, "vestrel-cli: standard output: No space left on device\n");
	}
	close(full);
	const Outcome closed = RunCliWritingTo({kQrSample}, -1);
	EXPECT_EQ(closed.status, 2);
	EXPECT_EQ(closed.err, "vestrel-cli: standard output: Bad file descriptor\n");
}

TEST(CliOutput, ABrokenPipeEndsQuietly)
{
	for (const bool ignored : {false, true}) {
		int ends[2];
		ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
		close(ends[0]); // the reader has gone
		const Outcome o = RunCliWritingTo({kQrSample, kQrSample}, ends[1], ignored);
		close(ends[1]);
		EXPECT_EQ(o.err, "") << ignored;
		// By the signal, as cat or ls; a parent that ignores it still sees a failed run.
		if (ignored)
			EXPECT_EQ(o.status, 2);
		else
			EXPECT_EQ(o.signal, SIGPIPE);
	}
}

TEST(CliOutput, VerboseTellsHowEveryAttemptEnded)
{
	const std::string damaged = DamagedPdf417().string();
	const Outcome refused = RunCli({"-v", damaged});
	EXPECT_EQ(refused.status, 1);
	EXPECT_EQ(refused.out, "");
	const std::string head = "vestrel-cli: " + damaged + ": ";
	EXPECT_EQ(refused.err.rfind(head + "attempt 1 (x2, 960x288): symbol found but not verified (PDF417 error "
									   "correction failed)\n",
								0),
			  0u)
		<< refused.err;
	EXPECT_NE(refused.err.find(head + "attempt 5 (x0.08, 38x11): no symbol found\n"), std::string::npos);
	// The picture's reason is its most telling attempt's, then the usual line.
	EXPECT_NE(refused.err.find(head + "symbol found but not verified (PDF417 error correction failed)\n" +
							   kNothingFound + "\n"),
			  std::string::npos)
		<< refused.err;
	EXPECT_EQ(JsonLines(RunCli({"--json", damaged}).out).at(0)["reason"], "symbol-not-verified");

	const Outcome decoded = RunCli({"--verbose", kQrSample});
	EXPECT_EQ(decoded.status, 0);
	EXPECT_EQ(decoded.out, "Vestrel reads QR Codes: https://example.com/vestrel\n");
	EXPECT_NE(decoded.err.find("): decoded QRCode\n"), std::string::npos) << decoded.err;
	EXPECT_EQ(decoded.err.find("no symbol"), std::string::npos) << decoded.err;

	// Turned pictures and --all passes say so; without -v nothing of this is written.
	const Outcome turned = RunCli({"-v", "--fast", "--try-rotate", BlankCanvas()});
	EXPECT_EQ(std::count(turned.err.begin(), turned.err.end(), '\n'), 12) << turned.err;
	EXPECT_NE(turned.err.find("attempt 5 (x0.08, 7x9, turned 90 degrees): no symbol found\n"), std::string::npos)
		<< turned.err;
	EXPECT_EQ(RunCli({"--try-rotate", BlankCanvas()}).err, kNothingFound + "\n");
}
