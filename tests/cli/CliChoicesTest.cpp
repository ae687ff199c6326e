// The reader choices of vestrel-cli: --fast against the thorough stage, --formats, --ean-addon, --code39 and
// structured-append sequences put together with --all.

#include "RunCli.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace testing_support;
using namespace cli_test;
using nlohmann::json;

namespace {

std::string Bitmap(const std::vector<std::string>& zint)
{
	return Zint(zint, TempPath(".bmp")).string();
}

/// The pictures side by side on white, as one bitmap.
std::string SideBySide(const std::vector<std::string>& pictures)
{
	const auto out = TempPath(".bmp");
	std::vector<std::string> args = pictures;
	args.insert(args.end(),
				{"-bordercolor", "white", "-border", "20", "+append", "-type", "TrueColor", "BMP3:" + out.string()});
	Convert(args);
	return out.string();
}

/// One part of a structured-append sequence: QR Code structured append, or a segment of a Macro PDF417 file.
std::string SequencePart(const std::string& symbology, int index, int count, const std::string& text)
{
	return Zint({"-b", symbology, "--scale=4",
				 "--structapp=" + std::to_string(index) + "," + std::to_string(count) + ",7", "-d", text},
				TempPath(".png"))
		.string();
}

} // namespace

TEST(CliChoices, FastKeepsTheFiveAttemptsAndTheThoroughStageNamesItsAttempt)
{
	const auto symbol = Zint({"-b", "QRCODE", "--scale=4", "-d", "Inverted hello"}, TempPath(".png"));
	const auto file = TempPath(".bmp");
	Convert({symbol.string(), "-negate", "-bordercolor", "black", "-border", "20", "-type", "TrueColor",
			 "BMP3:" + file.string()});

	const Outcome fast = RunCli({"--fast", "-v", file.string()});
	EXPECT_EQ(fast.status, 1);
	EXPECT_EQ(fast.err.find("thorough:"), std::string::npos) << fast.err;

	const Outcome thorough = RunCli({"--json", "-v", file.string()});
	ASSERT_EQ(thorough.status, 0) << thorough.err;
	const json line = json::parse(thorough.out);
	EXPECT_EQ(line["text"], "Inverted hello");
	EXPECT_EQ(line["attempt"], "thorough:inverted");
	EXPECT_EQ(line["scale"], 1);
	EXPECT_NE(thorough.err.find("thorough:inverted (x1, "), std::string::npos) << thorough.err;
}

TEST(CliChoices, FormatsNarrowTheSymbologies)
{
	const std::string code39 = Bitmap({"-b", "CODE39", "-d", "FORMATS"});
	struct Case
	{
		std::string list;
		int status;
		std::string out;
	};
	const std::vector<Case> cases{
		{"Code39", 0, "FORMATS\n"},
		{"qrcode,CODE39", 0, "FORMATS\n"}, // names in any case
		{"QRCode,DataMatrix", 1, ""},
		{"EAN-13,UPC-A,PDF417", 1, ""},
	};
	for (const Case& c : cases) {
		const Outcome run = RunCli({"--formats=" + c.list, code39});
		EXPECT_EQ(run.status, c.status) << c.list;
		EXPECT_EQ(run.out, c.out) << c.list;
	}
	for (const std::string bad : {"Code93", "QRCode,", "", "QRCode,,Code39"}) {
		const Outcome run = RunCli({"--formats=" + bad, code39});
		EXPECT_EQ(run.status, 2) << bad;
		EXPECT_EQ(run.out, "") << bad;
		// The error names every known symbology, so that the user can correct the list.
		for (const char* known :
			 {"QRCode", "DataMatrix", "PDF417", "UPC-A", "UPC-E", "EAN-8", "EAN-13", "Code39", "Code128", "ITF"})
			EXPECT_NE(run.err.find(known), std::string::npos) << bad << ": " << known;
	}
}

TEST(CliChoices, EanAddOnModes)
{
	const std::string none = Bitmap({"-b", "EANX", "-d", "590123412345"});
	const std::string two = Bitmap({"-b", "EANX", "-d", "590123412345+12"});
	const std::string five = Bitmap({"-b", "EANX", "-d", "590123412345+12345"});
	const std::string upc = Bitmap({"-b", "UPCA", "-d", "01234567890+12"});
	struct Case
	{
		std::string mode;
		std::string file;
		int status;
		std::string text;  ///< JSON "text"
		std::string addOn; ///< JSON "addon"; empty: none
	};
	const std::vector<Case> cases{
		{"ignore", two, 0, "5901234123457", ""},
		{"read", none, 0, "5901234123457", ""},
		{"read", two, 0, "590123412345712", "12"},
		{"read", five, 0, "590123412345712345", "12345"},
		{"read", upc, 0, "01234567890512", "12"},
		{"require", five, 0, "590123412345712345", "12345"},
		{"require", none, 1, "", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.mode + " " + c.text);
		const Outcome run = RunCli({"--json", "--ean-addon=" + c.mode, c.file});
		EXPECT_EQ(run.status, c.status);
		const json line = json::parse(run.out);
		EXPECT_EQ(line["text"], c.text);
		if (c.addOn.empty())
			EXPECT_FALSE(line.contains("addon"));
		else
			EXPECT_EQ(line["addon"], c.addOn);
	}
	EXPECT_EQ(RunCli({"--ean-addon=yes", two}).status, 2);
}

TEST(CliChoices, Code39Modes)
{
	// zint writes "+A+B" as it stands: the same bars, read two ways, both passing the same check.
	const std::string file = Bitmap({"-b", "CODE39", "-d", "+A+B"});
	struct Case
	{
		std::vector<std::string> args;
		std::string out;
	};
	const std::vector<Case> cases{
		{{}, "+A+B\n"},
		{{"--code39=standard"}, "+A+B\n"},
		{{"--code39=extended"}, "ab\n"},
	};
	for (const Case& c : cases) {
		std::vector<std::string> args = c.args;
		args.push_back(file);
		const Outcome run = RunCli(args);
		EXPECT_EQ(run.status, 0);
		EXPECT_EQ(run.out, c.out);
	}
	EXPECT_EQ(RunCli({"--code39=full", file}).status, 2);
}

TEST(CliChoices, StructuredAppendSequences)
{
	for (const std::string symbology : {"QRCODE", "PDF417"}) {
		SCOPED_TRACE(symbology);
		const std::string one = SequencePart(symbology, 1, 3, "Part1-");
		const std::string two = SequencePart(symbology, 2, 3, "Part2-");
		const std::string three = SequencePart(symbology, 3, 3, "Part3-");
		struct Case
		{
			const char* name;
			std::vector<std::string> parts;
			std::string out;
		};
		const std::vector<Case> cases{
			{"complete", {one, two, three}, "Part1-Part2-Part3-\n"},
			{"shuffled", {three, one, two}, "Part1-Part2-Part3-\n"},
			// Part by part, each text as its symbol holds it: the places are in --json.
			{"incomplete", {one, three}, "Part1-\nPart3-\n"},
		};
		for (const Case& c : cases) {
			SCOPED_TRACE(c.name);
			const std::string file = SideBySide(c.parts);
			const Outcome plain = RunCli({"--all", file});
			EXPECT_EQ(plain.status, 0);
			EXPECT_EQ(plain.out, c.out);

			const json line = json::parse(RunCli({"--all", "--json", file}).out);
			const json& symbols = line["symbols"];
			if (c.parts.size() == 3) {
				ASSERT_EQ(symbols.size(), 1u);
				EXPECT_EQ(symbols[0]["parts"], json::array({1, 2, 3}));
				EXPECT_EQ(symbols[0]["points"].size(), 12u);                // every part's corners
				EXPECT_EQ(symbols[0]["bytes"], "UGFydDEtUGFydDItUGFydDMt"); // every part's bytes
			} else {
				ASSERT_EQ(symbols.size(), 2u);
				EXPECT_EQ(symbols[0]["part"], 1);
				EXPECT_EQ(symbols[1]["part"], 3);
				EXPECT_EQ(symbols[0]["of"], 3);
				EXPECT_EQ(symbols[1]["sequence"]["index"], 2);
				EXPECT_FALSE(symbols[0].contains("parts"));
			}
		}
		// Without --all the first part found is still only a part: a person at a terminal is told so.
		const std::string all = SideBySide({one, two, three});
		EXPECT_EQ(RunCli({all}).out, "Part1-\n");
		EXPECT_EQ(RunCliInTerminal({all}).out, "part 1 of 3: Part1-\n");
	}
}

TEST(CliChoices, LonePartIsWrittenAsItsSymbolHoldsItWithItsPlaceBeside)
{
	struct Case
	{
		const char* symbology;
		const char* id; ///< as the decoder reads zint's id 7
	};
	for (const Case& c : {Case{"QRCODE", "7"}, Case{"PDF417", "007"}}) {
		SCOPED_TRACE(c.symbology);
		const std::string file = SequencePart(c.symbology, 2, 4, "Second");

		// A pipe, a pipe with --raw and a terminal with --raw get what the symbol holds, nothing more.
		EXPECT_EQ(RunCli({file}).out, "Second\n");
		EXPECT_EQ(RunCli({"--raw", file}).out, "Second\n");
		EXPECT_EQ(RunCliInTerminal({"--raw", file}).out, "Second\n");
		EXPECT_EQ(RunCliInTerminal({file}).out, "part 2 of 4: Second\n");

		const Outcome verbose = RunCli({"-v", file});
		EXPECT_EQ(verbose.out, "Second\n");
		EXPECT_NE(verbose.err.find("vestrel-cli: " + file + ": part 2 of 4 of sequence " + c.id + "\n"),
				  std::string::npos)
			<< verbose.err;

		const Outcome run = RunCli({"--json", file});
		ASSERT_EQ(run.status, 0);
		const json line = json::parse(run.out);
		EXPECT_EQ(line["text"], "Second");
		EXPECT_EQ(line["bytes"], "U2Vjb25k");
		EXPECT_EQ(line["part"], 2);
		EXPECT_EQ(line["of"], 4);
		EXPECT_EQ(line["sequence"], json({{"index", 1}, {"count", 4}, {"id", c.id}}));
		const json all = json::parse(RunCli({"--all", "--json", file}).out);
		EXPECT_EQ(all["symbols"][0]["sequence"], line["sequence"]);
	}
}
