// The Macro PDF417 control block: the segment index, file id, segment count and terminator that let the
// segments of one file be put back together, and blocks too damaged to place a segment.

#include "pdf417/MacroBlock.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using vestrel::pdf417::MacroBlock;
using vestrel::pdf417::ReadMacroBlock;

namespace vestrel::pdf417 {
void PrintTo(const MacroBlock& block, std::ostream* out)
{
	*out << "{" << block.segmentIndex << ", " << block.segmentCount << ", \"" << block.fileId << "\", " << block.last
		 << "}";
}
} // namespace vestrel::pdf417

namespace {

// The segment index is 1 followed by five digits in base 900: 100000 + i = 111 × 900 + 100 + i.
constexpr int kIndexHigh = 111;
constexpr int Low(int index)
{
	return 100 + index;
}

TEST(MacroBlock, FieldsThatPlaceASegment)
{
	struct Case
	{
		const char* what;
		std::vector<int> codewords; // after the 928
		MacroBlock block;
	};
	const Case cases[] = {
		{"index and file id", {kIndexHigh, Low(2), 4, 711}, {2, 0, "004711", false}},
		{"the terminator marks the last segment", {kIndexHigh, Low(4), 17, 922}, {4, 0, "017", true}},
		{"a stated segment count (numeric, 1 + digits)",
		 {kIndexHigh, Low(1), 7, 923, 1, 111, 103},
		 {1, 3, "007", false}},
		{"the count in one codeword", {kIndexHigh, Low(0), 923, 1, 13}, {0, 3, "", false}},
		{"fields it does not use are stepped over",
		 {kIndexHigh, Low(1), 923, 0, 1, 2, 923, 1, 12, 922},
		 {1, 2, "", true}},
		{"index 99998, the highest", {222, 198}, {99998, 0, "", false}},
		{"codewords after the terminator end the block", {kIndexHigh, Low(0), 922, 5, 6}, {0, 0, "", true}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(ReadMacroBlock(c.codewords), c.block) << c.what;
}

TEST(MacroBlock, BlocksThatCannotPlaceASegment)
{
	const std::vector<int> cases[] = {
		{},                                          // no index
		{kIndexHigh},                                // half an index
		{kIndexHigh, 922},                           // a control codeword where the index goes
		{5, 6},                                      // no leading 1: not numeric compaction of five digits
		{222, 199},                                  // 99999 is no index
		{kIndexHigh, Low(3), 923, 1, 111, 103},      // index 3 in a file of 3
		{kIndexHigh, Low(1), 923, 1, 111, 103, 922}, // the last segment, but the count says 3
		{kIndexHigh, Low(0), 923, 1},                // a count without digits
		{kIndexHigh, Low(0), 923, 1, 111, 100},      // a count of 0
	};
	for (const std::vector<int>& codewords : cases)
		EXPECT_EQ(ReadMacroBlock(codewords).segmentIndex, -1) << ::testing::PrintToString(codewords);
}

} // namespace
