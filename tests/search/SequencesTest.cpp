// Structured-append parts put together: only a whole sequence becomes one text, and its bytes and points are
// all of its parts'.

#include "search/Sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vestrel::FoundSymbol;

namespace {

// The point's x is the part's zero-based index, so the points of a joined symbol show the order in
// which its parts were put together.
FoundSymbol Part(const std::string& text, int index, int count, const std::string& id = "7",
				 const std::string& format = "PDF417")
{
	FoundSymbol symbol;
	symbol.format = format;
	// Each char is widened to one UTF-16 unit without decoding, which suits ASCII test text only.
	symbol.text = std::u16string(text.begin(), text.end());
	symbol.bytes = text;
	symbol.points = {{float(index), 0}};
	symbol.part = {index, count, id};
	return symbol;
}

// The bar after every text makes one string show count, order and content: "abc|" is one joined
// symbol, "a|b|c|" three left apart.
std::string Texts(const std::vector<FoundSymbol>& symbols)
{
	std::string texts;
	for (const FoundSymbol& symbol : symbols)
		texts += std::string(symbol.text.begin(), symbol.text.end()) + "|";
	return texts;
}

TEST(Sequences, OnlyWholeSequencesAreJoined)
{
	struct Case
	{
		const char* what;
		std::vector<FoundSymbol> symbols;
		std::string texts;
	};
	// Parts that cannot be joined must stay in the list, separate and in their input order, as in
	// "a|a|b|".
	const Case cases[] = {
		{"in order", {Part("a", 0, 3), Part("b", 1, 3), Part("c", 2, 3)}, "abc|"},
		{"shuffled", {Part("c", 2, 3), Part("a", 0, 3), Part("b", 1, 3)}, "abc|"},
		// A PDF417 file may state no count: its last segment (terminator) gives it.
		{"count from the last segment alone", {Part("b", 1, 0), Part("c", 2, 3), Part("a", 0, 0)}, "abc|"},
		{"a part missing", {Part("a", 0, 3), Part("c", 2, 3)}, "a|c|"},
		{"no part states a count", {Part("a", 0, 0), Part("b", 1, 0)}, "a|b|"},
		{"counts that disagree", {Part("a", 0, 2), Part("b", 1, 3), Part("c", 2, 3)}, "a|b|c|"},
		{"one part twice", {Part("a", 0, 2), Part("a", 0, 2), Part("b", 1, 2)}, "a|a|b|"},
		{"another file's part", {Part("a", 0, 2), Part("b", 1, 2, "8")}, "a|b|"},
		{"another symbology's part", {Part("a", 0, 2), Part("b", 1, 2, "7", "QRCode")}, "a|b|"},
		{"two files side by side",
		 {Part("a", 0, 2), Part("x", 0, 2, "8"), Part("b", 1, 2), Part("y", 1, 2, "8")},
		 "ab|xy|"},
	};
	for (const Case& c : cases) {
		// JoinSequences changes its argument in place and the cases are const, so each run works
		// on a copy.
		std::vector<FoundSymbol> symbols = c.symbols;
		vestrel::JoinSequences(symbols);
		EXPECT_EQ(Texts(symbols), c.texts) << c.what;
	}
}

TEST(Sequences, AJoinedTextKeepsEveryPartsBytesPointsAndIndexes)
{
	// The parts arrive as 1, 0, 2 and only the last states a count. The explicit length 2 keeps
	// the NUL, where a plain literal would end.
	std::vector<FoundSymbol> symbols = {Part("b", 1, 0), Part(std::string("a\0", 2), 0, 0), Part("c", 2, 3)};
	vestrel::JoinSequences(symbols);
	ASSERT_EQ(symbols.size(), 1u);
	EXPECT_EQ(symbols[0].bytes, std::string("a\0bc", 4));
	EXPECT_EQ(symbols[0].parts, (std::vector<int>{1, 2, 3}));
	ASSERT_EQ(symbols[0].points.size(), 3u);
	// This x comes from part 0, second in the input, so points follow sequence order.
	EXPECT_EQ(symbols[0].points[0].x, 0);
	EXPECT_EQ(symbols[0].part.count, 3);
	EXPECT_EQ(vestrel::PartLabel(symbols[0]), "");
}

TEST(Sequences, APartAloneSaysSo)
{
	// The label counts from one, so index 1 reads as "part 2".
	EXPECT_EQ(vestrel::PartLabel(Part("a", 1, 3)), "part 2 of 3");
	EXPECT_EQ(vestrel::PartLabel(Part("a", 0, 0)), "part 1 of ?");
	FoundSymbol whole;
	EXPECT_EQ(vestrel::PartLabel(whole), "");
}

} // namespace
