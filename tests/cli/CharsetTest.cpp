// Symbols in their own character sets, read through the window's chain (the UTF8 box ticked and not)
// and through vestrel-cli's three --charset modes: a declared set always wins, the rest follows the mode.

#include "decode/GlobalHistogramBinarizer.h"
#include "decode/RGBLuminanceSource.h"
#include "decode/StillDecode.h"
#include "kit/BmpReader.h"
#include "pdf417/Pdf417Reader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using namespace testing_support;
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
	kit::Picture picture = kit::LoadBmp(file);
	picture.Flip();
	const vestrel::RGBLuminanceSource source(picture);
	pdf417::CPdf417Reader reader;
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
		EXPECT_EQ(vestrel::WideToUtf8(result.outcome.text), expected)
			<< (box == TextMode::Utf8 ? "ticked" : "not ticked");
		EXPECT_EQ(result.outcome.format, row.format);
	}

	EXPECT_EQ(Cli({}, file), row.autoText + "\n") << "default";
	EXPECT_EQ(Cli({"--charset=auto"}, file), row.autoText + "\n");
	EXPECT_EQ(Cli({"--charset=utf8"}, file), row.utf8 + "\n");
	EXPECT_EQ(Cli({"--utf8"}, file), row.utf8 + "\n");
	EXPECT_EQ(Cli({"--charset=ansi"}, file), row.ansi + "\n");
}

INSTANTIATE_TEST_SUITE_P(Symbols, CharsetTable, testing::ValuesIn(kRows), [](const auto& info) {
	std::string name = info.param.name;
	std::replace_if(
		name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
	return name;
});
