// Symbols from zint read through error correction and the second reading: character sets, macro
// symbols, byte tails, missing stop patterns and rows, tilts and one pixel per module.

#include "ZintSymbol.h"

#include "pdf417/Pdf417Reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pdf417_test::Modules;
using pdf417_test::Rendering;
using vestrel::pdf417::TextSegment;

namespace {

const Rendering kPlain{2, 6, 8, 0};

std::vector<TextSegment> Segments(const Modules& modules, const Rendering& how = kPlain)
{
	vestrel::pdf417::CPdf417Reader reader;
	const std::string text = reader.decode(pdf417_test::Render(modules, how));
	std::string joined;
	for (const TextSegment& s : reader.m_segments)
		joined += s.bytes;
	EXPECT_EQ(joined, text) << "decode() gives the segments' bytes";
	return reader.m_segments;
}

std::string Text(const ZXing::BitMatrix& matrix)
{
	vestrel::pdf417::CPdf417Reader reader;
	return reader.decode(matrix);
}

TEST(VerifiedDecode, CharacterSetsDeclaredByEci)
{
	struct Case
	{
		const char* what;
		std::vector<std::string> zint;
		std::vector<TextSegment> segments;
	};
	const Case cases[] = {
		{"no ECI", {"-d", "plain text"}, {{-1, "plain text"}}},
		{"ECI 26: UTF-8 bytes", {"--eci=26", "-d", "Grüße 世界"}, {{26, "Grüße 世界"}}},
		// 中文 in GB18030.
		{"ECI 29: GB18030 bytes", {"--eci=29", "-d", "中文 OK"}, {{29, "\xD6\xD0\xCE\xC4 OK"}}},
		{"ECI 3: Latin-1 bytes", {"--eci=3", "-d", "café"}, {{3, "caf\xE9"}}},
		{"two segments", {"--eci=26", "-d", "αβ", "--seg1=29,中"}, {{26, "αβ"}, {29, "\xD6\xD0"}}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Segments(pdf417_test::ZintModules(c.zint)), c.segments) << c.what;
}

TEST(VerifiedDecode, MacroControlBlockAndReaderInitialisationAreNoText)
{
	for (const std::vector<std::string>& extra :
		 {std::vector<std::string>{"--structapp=2,3,4711"}, std::vector<std::string>{"--structapp=1,2"},
		  std::vector<std::string>{"--init"}}) {
		std::vector<std::string> args = {"-d", "Part of a message"};
		args.insert(args.end(), extra.begin(), extra.end());
		EXPECT_EQ(Segments(pdf417_test::ZintModules(args)), (std::vector<TextSegment>{{-1, "Part of a message"}}))
			<< extra[0];
	}
}

TEST(VerifiedDecode, MacroSymbolsSayWhereTheyStand)
{
	struct Case
	{
		const char* structapp;
		vestrel::pdf417::MacroBlock block;
	};
	const Case cases[] = {
		// zint writes the id "4711" as the codewords 471 and 1, each read as three digits.
		{"--structapp=2,3,4711", {1, 3, "471001", false}},
		{"--structapp=3,3,4711", {2, 3, "471001", true}},
		{"--structapp=1,2", {0, 2, "", false}},
	};
	for (const Case& c : cases) {
		vestrel::pdf417::CPdf417Reader reader;
		reader.decode(pdf417_test::Render(pdf417_test::ZintModules({"-d", "Part of a message", c.structapp}), kPlain));
		ASSERT_TRUE(reader.m_macro.has_value()) << c.structapp;
		EXPECT_EQ(*reader.m_macro, c.block) << c.structapp;
	}
	vestrel::pdf417::CPdf417Reader plain;
	plain.decode(pdf417_test::Render(pdf417_test::ZintModules({"-d", "Part of a message"}), kPlain));
	EXPECT_FALSE(plain.m_macro.has_value());
}

TEST(VerifiedDecode, ByteDataOfEveryTailLength)
{
	// zint latches 901 unless the length is a multiple of 6; every tail of 1 to 5 single bytes occurs.
	for (int length = 1; length <= 13; ++length) {
		std::string bytes;
		for (int i = 0; i < length; ++i)
			bytes.push_back(static_cast<char>(0xA0 + (i * 7) % 90));
		const auto segments = Segments(pdf417_test::ZintModules({"--binary", "-d", bytes}));
		ASSERT_EQ(segments.size(), 1u) << length;
		EXPECT_EQ(segments[0].bytes, bytes) << length;
	}
}

/// Paints the elements of one codeword cell (column 0 = left row indicator) of one row.
void PaintCell(Modules& modules, std::size_t row, int column, const std::vector<int>& widths)
{
	std::size_t x = static_cast<std::size_t>(17 + 17 * column);
	bool black = true;
	for (const int w : widths) {
		for (int k = 0; k < w; ++k)
			modules[row][x++] = black;
		black = !black;
	}
}

TEST(VerifiedDecode, StopPatternPaintedOver)
{
	const std::string text = "The stop pattern is gone";
	Modules modules = pdf417_test::ZintModules({"-d", text, "--cols=3"});
	for (auto& row : modules)
		for (std::size_t x = row.size() - 18; x < row.size(); ++x)
			row[x] = false;
	for (int turns = 0; turns < 4; ++turns) {
		vestrel::pdf417::CPdf417Reader reader;
		EXPECT_EQ(reader.decode(pdf417_test::Render(modules, {3, 9, 8, turns})), text) << turns;
		EXPECT_EQ(reader.m_points.size(), 4u) << turns;
	}
}

TEST(VerifiedDecode, RowThatCannotBeReadIsNeverLeftOut)
{
	// One row of unreadable codewords: the first reading skips it. Error correction either fills it in
	// (level 3: 16 codewords) or the symbol gives nothing (level 0: 2), never a text without the row.
	const std::string text = "A row of this symbol is unreadable";
	for (const int level : {0, 3}) {
		Modules modules = pdf417_test::ZintModules({"-d", text, "--cols=3", "--secure=" + std::to_string(level)});
		const std::vector<int> noCodeword = {1, 1, 1, 1, 4, 6, 1, 2}; // a cluster 3 pattern of no codeword
		for (int column = 1; column <= 3; ++column)
			PaintCell(modules, 4, column, noCodeword);
		EXPECT_EQ(Text(pdf417_test::Render(modules, {3, 9, 8, 0})), level == 0 ? "" : text) << level;
	}
}

TEST(VerifiedDecode, TiltedAndOnePixelPerModule)
{
	const std::string text = "Tilted symbols are read too";
	const Modules modules = pdf417_test::ZintModules({"-d", text, "--cols=4"});
	for (const double degrees : {2.0, -2.0, 5.0, -5.0, 92.0, 185.0})
		EXPECT_EQ(Text(pdf417_test::Tilt(pdf417_test::Render(modules, {3, 9, 8, 0}), degrees)), text) << degrees;
	EXPECT_EQ(Text(pdf417_test::Render(modules, {1, 3, 8, 0})), text) << "one pixel per module";
}

} // namespace
