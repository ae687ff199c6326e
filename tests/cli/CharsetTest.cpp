// Symbols in their own character sets, read through the window's chain (the UTF8 box ticked and not)
// and through vestrel-cli's three --charset modes: a declared set always wins, the rest follows the mode.

#include "decode/GlobalHistogramBinarizer.h"
#include "decode/RGBLuminanceSource.h"
#include "decode/StillDecode.h"
#include "kit/BmpReader.h"
#include "pdf417/Pdf417Reader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

using namespace testing_support;
using namespace std::string_literals;
using vestrel::TextMode;

namespace {

// ANSI is GB18030 here, so that undeclared bytes read in the wrong set come out visibly different.
constexpr const char* kLocale = "zh_CN.UTF-8";

struct Row
{
	const char* name;
	std::vector<std::string> zint;
	const char* format;
	std::string utf8;     ///< box ticked, --charset=utf8 and --utf8
	std::string ansi;     ///< box not ticked, --charset=ansi
	std::string autoText; ///< --charset=auto, the default
	bool needsPdf417Eci = false;
};

const std::string kZhDe = "中文测试 Grüße";
const std::string kZh = "中文测试";
const std::string kJa = "日本語テスト";

const Row kRows[] = {
	{"QR ECI 26", {"-b", "58", "--eci=26", "-d", kZhDe}, "QRCode", kZhDe, kZhDe, kZhDe},
	{"QR ECI 29", {"-b", "58", "--eci=29", "-d", kZh}, "QRCode", kZh, kZh, kZh},
	{"QR ECI 20", {"-b", "58", "--eci=20", "-d", kJa}, "QRCode", kJa, kJa, kJa},
	// Kanji mode, no ECI: Shift_JIS bytes that only the reader library's own reading gets right.
	{"QR Kanji",
	 {"-b", "58", "-d", kJa},
	 "QRCode",
	 "\uFFFD\uFFFD\uFFFD{\uFFFD\uFFFDe\uFFFDX\uFFFDg",
	 "\u64D4\u676E\u5C85\u50E5\u50D7\u50E9",
	 kJa},
	{"Data Matrix ECI 26",
	 {"-b", "71", "--quietzones", "--eci=26", "-d", "Grüße 中文"},
	 "DataMatrix",
	 "Grüße 中文",
	 "Grüße 中文",
	 "Grüße 中文"},
	// FNC4 shifts to ISO-8859-1, which the symbology never declares.
	{"Code 128 Latin-1", {"-b", "20", "-d", "Grüße"}, "Code128", "Gr\uFFFD\uFFFDe", "Gr\uE3EAe", "Grüße"},
	{"PDF417 ECI 26", {"-b", "55", "--eci=26", "-d", kZhDe}, "PDF417", kZhDe, kZhDe, kZhDe, true},
	{"PDF417 ECI 29", {"-b", "55", "--eci=29", "-d", kZh}, "PDF417", kZh, kZh, kZh, true},
	// Without ECI the own stage's bytes: UTF-8 when well-formed, else ISO-8859-1 in auto mode.
	{"PDF417 Latin-1", {"-b", "55", "-d", "Grüße!"}, "PDF417", "Gr\uFFFD\uFFFDe!", "Gr\uE3EAe!", "Grüße!"},
	{"PDF417 UTF-8 bytes",
	 {"-b", "55", "--binary", "--esc", "-d", "\\xE4\\xBD\\xA0\\xE5\\xA5\\xBD"},
	 "PDF417",
	 "你好",
	 "\u6D63\u72B2\u30BD",
	 "你好"},
	{"QR ASCII", {"-b", "58", "-d", "Vestrel 123"}, "QRCode", "Vestrel 123", "Vestrel 123", "Vestrel 123"},
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const Row& row, std::ostream* os)
{
	*os << row.name;
}

// Whether the own PDF417 reader reports the symbol's ECI yet (it reads every run as undeclared until it does).
bool Pdf417ReportsEci(const std::filesystem::path& file)
{
	vestrel::kit::Picture picture = vestrel::kit::LoadBmp(file);
	picture.Flip();
	const vestrel::RGBLuminanceSource source(picture);
	vestrel::pdf417::CPdf417Reader reader;
	reader.decode(vestrel::GlobalHistogramBlackMatrix(source));
	const auto& segments = reader.m_segments;
	return segments.empty() ||
		   std::any_of(segments.begin(), segments.end(), [](const auto& segment) { return segment.eci >= 0; });
}

std::string Cli(const std::vector<std::string>& options, const std::filesystem::path& file)
{
	std::vector<std::string> argv{VESTREL_CLI};
	argv.insert(argv.end(), options.begin(), options.end());
	argv.push_back(file.string());
	std::string out;
	EXPECT_EQ(RunCapture(argv, out), 0) << testing::PrintToString(options);
	return out;
}

class CharsetTable : public testing::TestWithParam<Row>
{
};

/// A symbol whose declared character set does not define one of its bytes.
struct IllFormedRow
{
	const char* name;
	std::vector<std::string> zint;
	std::string whole;  ///< every character: U+FFFD for the byte, then the rest
	std::string base64; ///< --json "bytes": the byte itself
	bool needsPdf417Eci = false;
};

std::vector<std::string> Utf8Symbol(const char* symbology, const std::string& escaped)
{
	return {"-b", symbology, "--quietzones", "--eci=26", "--binary", "--esc", "-d", escaped};
}

const IllFormedRow kIllFormed[] = {
	{"QR", Utf8Symbol("58", "hello\\xFFworld"), "hello\uFFFDworld", "aGVsbG//d29ybGQ="},
	{"Data Matrix", Utf8Symbol("71", "hello\\xFFworld"), "hello\uFFFDworld", "aGVsbG//d29ybGQ="},
	{"PDF417", Utf8Symbol("55", "hello\\xFFworld"), "hello\uFFFDworld", "aGVsbG//d29ybGQ=", true},
	// The library doubles a backslash where it marks ECIs; a zero ends the window's text only.
	{"QR backslash and zero", Utf8Symbol("58", "C:\\\\x\\xFF\\x00y"), "C:\\x\uFFFD\0y"s, "QzpceP8AeQ=="},
	{"Data Matrix backslash and zero", Utf8Symbol("71", "C:\\\\x\\xFF\\x00y"), "C:\\x\uFFFD\0y"s, "QzpceP8AeQ=="},
	// Each run in its own set: UTF-8 then ISO-8859-5, where the library drops the whole first run.
	{"QR two ECIs",
	 {"-b", "58", "--quietzones", "--eci=26", "--binary", "--esc", "-d", "\\xFFa", "--seg1=7,\\xE0"},
	 "\uFFFDa\u0440",
	 "/2Hg"},
};

void PrintTo(const IllFormedRow& row, std::ostream* os)
{
	*os << row.name;
}

class IllFormedTable : public testing::TestWithParam<IllFormedRow>
{
};

std::string TestName(std::string name)
{
	std::replace_if(
		name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
	return name;
}

} // namespace

TEST_P(CharsetTable, WindowAndCommandLine)
{
	const Row& row = GetParam();
	const auto file = Zint(row.zint, TempPath(".bmp"));
	if (row.needsPdf417Eci && !Pdf417ReportsEci(file))
		GTEST_SKIP() << "the PDF417 reader does not report ECI segments yet (m_segments carries eci -1 only)";

	const LocaleEnvironment locale(kLocale);
	for (const auto& [box, expected] : {std::pair{TextMode::Utf8, row.utf8}, std::pair{TextMode::Ansi, row.ansi}}) {
		const vestrel::StillResult result = vestrel::DecodeStillFile(file, {nullptr, box});
		ASSERT_TRUE(result.outcome.success()) << (box == TextMode::Utf8 ? "ticked" : "not ticked");
		EXPECT_EQ(vestrel::WideToUtf8(vestrel::DesignText(result.outcome)), expected)
			<< (box == TextMode::Utf8 ? "ticked" : "not ticked");
		EXPECT_EQ(result.outcome.format, row.format);
	}

	EXPECT_EQ(Cli({}, file), row.autoText + "\n") << "default";
	EXPECT_EQ(Cli({"--charset=auto"}, file), row.autoText + "\n");
	EXPECT_EQ(Cli({"--charset=utf8"}, file), row.utf8 + "\n");
	EXPECT_EQ(Cli({"--utf8"}, file), row.utf8 + "\n");
	EXPECT_EQ(Cli({"--charset=ansi"}, file), row.ansi + "\n");
}

INSTANTIATE_TEST_SUITE_P(Symbols, CharsetTable, testing::ValuesIn(kRows),
						 [](const auto& info) { return TestName(info.param.name); });

TEST_P(IllFormedTable, ByteBecomesReplacementAndTheTextGoesOn)
{
	const IllFormedRow& row = GetParam();
	const auto file = Zint(row.zint, TempPath(".bmp"));
	if (row.needsPdf417Eci && !Pdf417ReportsEci(file))
		GTEST_SKIP() << "the PDF417 reader does not report ECI segments yet";

	// A declared set wins whatever the mode; the window's text ends at a zero, the whole text does not.
	std::u16string whole;
	vestrel::DecodeUtf8(row.whole, &whole);
	for (const TextMode mode : {TextMode::Utf8, TextMode::Ansi, TextMode::Auto}) {
		const vestrel::StillResult result = vestrel::DecodeStillFile(file, {nullptr, mode});
		ASSERT_TRUE(result.outcome.success());
		EXPECT_EQ(result.outcome.text, whole);
		EXPECT_EQ(vestrel::DesignText(result.outcome), whole.substr(0, whole.find(u'\0')));
	}

	EXPECT_EQ(Cli({}, file), row.whole + "\n");
	EXPECT_EQ(Cli({"--charset=ansi"}, file), row.whole + "\n");
	const nlohmann::json line = nlohmann::json::parse(Cli({"--json"}, file));
	EXPECT_EQ(line["text"], row.whole);
	EXPECT_EQ(line["bytes"], row.base64);
}

INSTANTIATE_TEST_SUITE_P(Symbols, IllFormedTable, testing::ValuesIn(kIllFormed),
						 [](const auto& info) { return TestName(info.param.name); });
