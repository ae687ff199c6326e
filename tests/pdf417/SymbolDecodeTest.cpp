/*
 * Runs the whole reader on symbols made by zint: a module grid is rendered to a bitmap, decoded,
 * and both the text and the four corner points are compared. The corners are worked out from the
 * grid and the rendering alone, so they check the location independently of the text. Further
 * tests damage single codeword columns in the grid before rendering, to separate a symbol that is
 * located but unreadable from one that yields no rows, and from a picture without any symbol.
 */
#include "Pdf417TestImage.h"
#include "ZintSymbol.h"

#include "pdf417/Pdf417Reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using pdf417_test::Corner;
using pdf417_test::Modules;
using pdf417_test::Rendering;

namespace {

// One symbol to encode and read back. DecodeUprightAndTurned sets the quarter turns itself, so a
// case leaves them out of its rendering.
struct SymbolCase
{
	const char* what;
	std::vector<std::string> zint; ///< data and layout arguments
	std::string text;              ///< what the decode must give
	Rendering how;
};

// The 255 byte values from 1 up; zero is left out because the decoder cuts a six-byte group at it,
// which has a case of its own.
std::string AllBytesFrom1()
{
	std::string s;
	for (int b = 1; b < 256; ++b)
		s.push_back(static_cast<char>(b));
	return s;
}

// Writes each byte as a \xHH escape for zint's --esc option. The loop variable is unsigned so that
// 0xFF prints as FF and not as a sign-extended FFFFFFFF, which would not fit the buffer either.
std::string Escaped(const std::string& bytes)
{
	std::string s;
	char buf[8];
	for (const unsigned char b : bytes) {
		std::snprintf(buf, sizeof buf, "\\x%02X", b);
		s += buf;
	}
	return s;
}

const std::string kChinese = "中文条码测试";
const std::string kMixedChinese = "二维码识别 PDF417 测试 OK";
// The explicit length keeps the zero byte from ending the string. The twelve bytes form two groups
// of six: the first gives only 01 02, losing 03 04 05 after the zero, and the second comes through
// whole.
const std::string kBinary("\x01\x02\x00\x03\x04\x05\xff\xfe\xfd\xfc\xfb\xfa", 12);

const std::vector<SymbolCase>& Cases()
{
	static const std::vector<SymbolCase> cases = {
		{"two letters", {"-d", "AB", "--cols=2"}, "AB", {2, 6, 4}},
		{"mixed case and punctuation",
		 {"-d", "Hello, World! PDF417 <test> @2024 #1", "--cols=4"},
		 "Hello, World! PDF417 <test> @2024 #1",
		 {3, 6, 4}},
		{"long number",
		 {"-d", "12345678901234567890123456789012345678901234", "--cols=5"},
		 "12345678901234567890123456789012345678901234",
		 {2, 5, 4}},
		{"leading zeros", {"-d", "000123", "--cols=2"}, "000123", {2, 5, 4}},
		{"text, numbers and control characters",
		 {"-d", "Order 12345678901234567890: qty=3; price $9.99\r\nNext line\tTab", "--cols=6"},
		 "Order 12345678901234567890: qty=3; price $9.99\r\nNext line\tTab",
		 {3, 7, 6}},
		{"binary with a zero byte: the six-byte group is cut at it",
		 {"--binary", "--esc", "-d", Escaped(kBinary), "--cols=3"},
		 "\x01\x02\xff\xfe\xfd\xfc\xfb\xfa",
		 {4, 5, 5}},
		{"every byte value but zero",
		 {"--binary", "--esc", "-d", Escaped(AllBytesFrom1()), "--cols=9"},
		 AllBytesFrom1(),
		 {3, 6, 4}},
		{"UTF-8 Chinese", {"--binary", "-d", kChinese, "--cols=3"}, kChinese, {2, 6, 4}},
		{"UTF-8 Chinese with Latin text", {"--binary", "-d", kMixedChinese, "--cols=4"}, kMixedChinese, {3, 5, 4}},
		{"ten data columns",
		 {"-d", "The quick brown fox jumps over the lazy dog. 0123456789 THE END!", "--cols=10"},
		 "The quick brown fox jumps over the lazy dog. 0123456789 THE END!",
		 {2, 8, 4}},
		{"lower case, wide modules, tall rows",
		 {"-d", "the quick brown fox jumps over the lazy dog", "--cols=7"},
		 "the quick brown fox jumps over the lazy dog",
		 {4, 10, 4}},
		{"punctuation sub-mode",
		 {"-d", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", "--cols=5"},
		 "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
		 {3, 6, 4}},
		{"eight columns, numbers inside text",
		 {"-d", "Invoice 2024-000123456789012345 total 1234.56 EUR", "--cols=8"},
		 "Invoice 2024-000123456789012345 total 1234.56 EUR",
		 {2, 5, 4}},
	};
	return cases;
}

/// The symbol's corners in its own frame: the outer corners of the start pattern's wide bar on the left
/// and the right corners of the stop pattern's wide bar, turned like the picture.
std::vector<ZXing::PointF> ExpectedCorners(const Modules& modules, const Rendering& how)
{
	const int columns = static_cast<int>(modules.front().size());
	const int rows = static_cast<int>(modules.size());
	const int width = columns * how.moduleWidth + 2 * how.quiet;
	const int height = rows * how.rowHeight + 2 * how.quiet;
	const int left = how.quiet;
	// The stop pattern takes the last 18 modules and starts with its 7-module bar; the -1 makes
	// the corner the bar's last pixel. With 103 columns, 2-pixel modules and a quiet zone of 4
	// this is 4 + 92 × 2 - 1 = 187.
	const int right = how.quiet + (columns - 18 + 7) * how.moduleWidth - 1;
	const int top = how.quiet;
	const int bottom = how.quiet + rows * how.rowHeight - 1;
	std::vector<ZXing::PointF> corners;
	for (const Corner c : {Corner{left, top}, Corner{right, top}, Corner{right, bottom}, Corner{left, bottom}}) {
		// Only the positions turn, not the order: the first point stays the symbol's own top left,
		// which lies at the bottom right of the picture after a half turn.
		const Corner p = pdf417_test::TurnPoint(c, width, height, how.quarterTurns);
		corners.emplace_back(p.x, p.y);
	}
	return corners;
}

TEST(Pdf417Symbols, DecodeUprightAndTurned)
{
	for (const SymbolCase& c : Cases()) {
		const Modules modules = pdf417_test::ZintModules(c.zint);
		// ExpectedCorners calls front() on the grid, so an empty one must stop the test here.
		ASSERT_FALSE(modules.empty()) << c.what;
		for (int turns = 0; turns < 4; ++turns) {
			SCOPED_TRACE(std::string(c.what) + ", quarter turns " + std::to_string(turns));
			Rendering how = c.how;
			how.quarterTurns = turns;
			// A new reader for each picture, so points left from the turn before can't satisfy the
			// check.
			vestrel::pdf417::CPdf417Reader reader;
			EXPECT_EQ(reader.decode(pdf417_test::Render(modules, how)), c.text);
			EXPECT_EQ(reader.m_points, ExpectedCorners(modules, how));
		}
	}
}

/// Paints one codeword column (0 = left row indicator) of every row with the given widths per cluster.
void PaintColumn(Modules& modules, int column, const std::vector<std::vector<int>>& byCluster)
{
	for (std::size_t row = 0; row < modules.size(); ++row) {
		// Skips the 17 modules of the start pattern: column 2, the second data column, begins at
		// module 51. The widths must add up to 17, or the painting would leave a remnant or run
		// into the next column.
		std::size_t x = static_cast<std::size_t>(17 + 17 * column);
		bool black = true;
		for (const int w : byCluster[row % 3]) {
			for (int k = 0; k < w; ++k)
				modules[row][x++] = black;
			black = !black;
		}
	}
}

// Patterns of the right cluster for each row that are no codeword of it.
const std::vector<std::vector<int>> kNoCodeword = {
	{1, 1, 1, 1, 2, 5, 2, 4}, {1, 1, 1, 1, 4, 6, 1, 2}, {1, 1, 1, 1, 1, 6, 4, 2}};
// Codewords of cluster 3 in every row: rows 0 and 2 no longer pass the cluster check.
const std::vector<std::vector<int>> kWrongCluster = {
	{5, 1, 1, 1, 1, 1, 2, 5}, {5, 1, 1, 1, 1, 1, 2, 5}, {5, 1, 1, 1, 1, 1, 2, 5}};

TEST(Pdf417Symbols, LocatedButUnreadableGivesOnlyTheCorners)
{
	Modules modules = pdf417_test::ZintModules({"-d", "Hello, World! PDF417 <test> @2024 #1", "--cols=4"});
	// The bars still fit each row's cluster: 1 - 1 + 2 - 2 = 0 in row 0, 1 - 1 + 4 - 1 = 3 in row
	// 1, and 1 - 1 + 1 - 4 = -3, which is 6 modulo 9, in row 2. The rows therefore pass
	// validation, and only the codeword lookup fails.
	PaintColumn(modules, 2, kNoCodeword);
	for (int turns = 0; turns < 4; ++turns) {
		const Rendering how{3, 6, 4, turns};
		vestrel::pdf417::CPdf417Reader reader;
		EXPECT_EQ(reader.decode(pdf417_test::Render(modules, how)), "") << turns;
		EXPECT_EQ(reader.m_points, ExpectedCorners(modules, how)) << turns;
	}
}

// Copies black pixels only, so white in the source doesn't erase what is already there. The source
// must fit inside the target at the given offset.
void Paste(ZXing::BitMatrix& to, const ZXing::BitMatrix& from, int left, int top)
{
	for (int y = 0; y < from.height(); ++y)
		for (int x = 0; x < from.width(); ++x)
			if (from.get(x, y))
				to.set(left + x, top + y);
}

TEST(Pdf417Symbols, TriesTheNextPairWhenRowsCannotBeRead)
{
	// Above: a symbol whose rows all fail the cluster check, so its start and stop bars give no rows;
	// beside it a thick bar that is no pattern at all; below: a clean symbol.
	Modules broken = pdf417_test::ZintModules({"-d", "BROKEN SYMBOL 1", "--cols=3"});
	// Sampling starts at row index 0, which asks for cluster 0 throughout the line. With cluster 3
	// in this column no line passes, so the index never advances to a row where cluster 3 would be
	// right.
	PaintColumn(broken, 1, kWrongCluster);
	const Modules good = pdf417_test::ZintModules({"-d", "the good one", "--cols=3"});
	// With no quiet zone the symbol starts at the picture's first pixel, so the paste offset is
	// itself the corner expected below.
	const Rendering how{2, 6, 0, 0};
	const ZXing::BitMatrix top = pdf417_test::Render(broken, how);
	const ZXing::BitMatrix bottom = pdf417_test::Render(good, how);

	ZXing::BitMatrix picture(top.width() + 80, top.height() + bottom.height() + 60);
	Paste(picture, top, 16, 16);
	Paste(picture, bottom, 16, 40 + top.height());
	pdf417_test::FillRect(picture, top.width() + 40, 16, top.width() + 59, 120);

	vestrel::pdf417::CPdf417Reader reader;
	EXPECT_EQ(reader.decode(picture), "the good one");
	ASSERT_EQ(reader.m_points.size(), 4u);
	// The points must belong to the pair that was read, not to the broken symbol tried above it.
	EXPECT_EQ(reader.m_points[0], ZXing::PointF(16, 40 + top.height()));
}

// Bars that are thick enough to be found as regions but pass neither pattern test leave m_points
// empty, unlike a located symbol whose text can't be read.
TEST(Pdf417Symbols, NoSymbolNoPoints)
{
	ZXing::BitMatrix picture(300, 200);
	pdf417_test::FillRect(picture, 20, 20, 59, 180); // thick bars, but no pattern next to them
	pdf417_test::FillRect(picture, 100, 20, 139, 180);
	vestrel::pdf417::CPdf417Reader reader;
	EXPECT_EQ(reader.decode(picture), "");
	EXPECT_TRUE(reader.m_points.empty());
}

} // namespace
