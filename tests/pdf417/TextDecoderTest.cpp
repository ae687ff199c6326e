/*
 * Feeds small hand-built codeword lists to the PDF417 text decoder and compares the text that
 * comes out. The first Decode helper wraps each list in a grid with dummy row indicators and
 * checks the size and termination of the output buffer, so the tests that go through it check the
 * bounds as well. The second Decode serves tables of cases that expect success. The later tests
 * fill a CStdDataObject themselves, or call TextValue, NumericGroup and ByteGroup directly to pin
 * down the arithmetic beneath.
 */
#include "pdf417/ByteGroup.h"
#include "pdf417/NumericGroup.h"
#include "pdf417/StdDataObject.h"
#include "pdf417/TextValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vestrel::pdf417;

namespace {

/// Decodes data codewords laid out as one symbol row per codeword, each between two row indicators.
bool Decode(const std::vector<int>& data, std::string& text, int rowIndicator = 900)
{
	// Three columns leave one for data between the two row indicators, so the row count equals the
	// number of codewords, and the order of `data` is the reading order.
	CStdDataObject object;
	object.m_nRows = static_cast<int>(data.size());
	object.m_nColumns = 3;
	for (const int c : data)
		object.m_pCodewords.insert(object.m_pCodewords.end(), {rowIndicator, c, rowIndicator});
	if (!object.DecodeText())
		return false;
	const auto& buffer = object.m_pszText;
	// Three characters are reserved per data codeword, the length codeword included: {2, 1} gives
	// a buffer of 6 for the text "AB".
	EXPECT_EQ(buffer.size(), 3 * data.size());
	// If no zero were found, the text would take the whole buffer and the size check below would
	// fail.
	text.assign(buffer.begin(), std::find(buffer.begin(), buffer.end(), '\0'));
	EXPECT_LT(text.size(), buffer.size()); // the terminating zero is inside the buffer
	return true;
}

// Uses EXPECT rather than ASSERT, so one failed case yields an empty text and the rest of the
// table still runs.
std::string Decode(const std::vector<int>& data)
{
	std::string text;
	EXPECT_TRUE(Decode(data, text));
	return text;
}

TEST(DecodeText, WorkedExamples)
{
	struct Case
	{
		const char* what;
		std::vector<int> data;
		std::string text;
	};
	// The first codeword is the length and counts itself. A text codeword holds two values, 30 *
	// first + second, so 1 is 0 and 1, "AB". A numeric group is a base-900 number whose leading
	// digit 1 is dropped: {1, 223} is 1123, hence "123". In the case of a latch reached through a
	// shift, 27 latches Lower, 29 shifts to Punctuation, the next 29 latches Alpha from there, and
	// 0, 1, 1 read "ABB". Codeword 905 is 30 and 5 as text, and 905 mod 256 = 0x89 as a byte.
	const Case cases[] = {
		{"text", {2, 1}, "AB"},
		{"numeric", {4, 902, 1, 223}, "123"},
		{"latch after a numeric group", {6, 902, 1, 223, 900, 1}, "123AB"},
		{"leading zeros of a numeric group", {5, 902, 1, 211, 223}, "000123"},
		{"byte group of five", {7, 901, 134, 461, 860, 248, 599}, "PDF417"},
		{"byte group of five after latch 924", {7, 924, 134, 461, 860, 248, 599}, "PDF417"},
		{"byte shift in text", {4, 913, 65, 1}, "AAB"},
		{"shift to Alpha from Lower", {4, 27 * 30 + 27, 1 * 30 + 0, 1 * 30 + 1}, "Babb"},
		{"shift to Punctuation from Alpha", {3, 29 * 30 + 0, 1}, ";AB"},
		{"latch to Mixed", {2, 28 * 30 + 1}, "1"},
		{"latch reached through a shift holds", {4, 27 * 30 + 29, 29 * 30 + 0, 1 * 30 + 1}, "ABB"},
		{"Mixed to Punctuation latch and back", {4, 28 * 30 + 25, 10 * 30 + 29, 0 * 30 + 1}, "!AB"},
		{"space, line feed and tab", {4, 0 * 30 + 26, 28 * 30 + 12, 29 * 30 + 15}, "A \t\n"},
		{"byte group with a zero byte keeps what comes before it", {7, 901, 109, 324, 780, 283, 665}, "AB"},
		{"single bytes stop at a zero byte within their group", {6, 901, 65, 0, 66, 900}, "A"},
		{"the next byte group goes on after a zero byte",
		 {13, 901, 109, 324, 780, 283, 665, 134, 461, 860, 248, 599, 67},
		 "ABPDF417C"},
		{"a zero byte through the byte shift is dropped", {4, 913, 0, 1}, "AB"},
		{"fifteen codewords give 44 digits exactly",
		 {17, 902, 491, 81, 137, 450, 302, 67, 15, 174, 492, 862, 667, 475, 869, 12, 434},
		 "12345678901234567890123456789012345678901234"},
		{"error-correction codewords are not decoded", {2, 1, 5, 6}, "AB"},
		{"a length beyond the data is cut", {10, 1}, "AB"},
		{"length 1", {1, 1}, ""},
		{"length 0", {0, 1}, ""},
		{"byte shift in numeric mode keeps the mode", {7, 902, 913, 66, 1, 223, 900}, "B123"},
		{"reserved codeword in text: only its second value counts", {3, 905, 1}, "FAB"},
		{"reserved codeword in byte mode is stepped over", {4, 901, 905, 65}, "A"},
		{"reserved codeword in numeric mode is stepped over", {5, 902, 910, 1, 223}, "123"},
		{"reserved codeword after a byte shift is one byte", {3, 913, 905}, "\x89"},
		{"reserved codeword keeps a pending text shift", {3, 0 * 30 + 29, 905}, "A\\"},
		{"901 tail of five codewords below 256 is five bytes", {7, 901, 65, 66, 67, 68, 69}, "ABCDE"},
		{"901: six bytes then a tail of five", {12, 901, 134, 461, 860, 248, 599, 65, 66, 67, 68, 69}, "PDF417ABCDE"},
		{"901 tail of five before a latch", {8, 901, 65, 66, 67, 68, 69, 900}, "ABCDE"},
		{"924 keeps six-byte groups", {7, 924, 94, 94, 60, 111, 179}, "8'lx@/"},
		{"five small codewords followed by more bytes are a group", {8, 901, 94, 94, 60, 111, 179, 65}, "8'lx@/A"},
		{"ECI 927 and its argument are not text", {5, 927, 26, 1, 30}, "ABBA"},
		{"ECI 926 takes two arguments", {5, 926, 1, 2, 1}, "AB"},
		{"ECI 925 takes one argument", {4, 925, 7, 1}, "AB"},
		{"the sub-mode goes on across an ECI", {5, 27 * 30 + 0, 927, 3, 1}, "aab"},
		{"byte mode goes on across an ECI", {7, 901, 65, 927, 26, 66, 67}, "ABC"},
		{"macro control block ends the message", {8, 1, 928, 111, 100, 922, 5, 6}, "AB"},
		{"reader initialisation is skipped", {3, 921, 1}, "AB"},
		{"macro terminator and optional field outside a block are skipped", {4, 922, 923, 1}, "AB"},
		{"an ECI without its argument ends the data", {3, 1, 927}, "AB"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Decode(c.data), c.text) << c.what;
}

TEST(DecodeText, EciChangesMarkWhereACharacterSetStarts)
{
	CStdDataObject object;
	// Codeword 1 writes "AB" between the two ECI 26 declarations, so the next real change starts
	// at offset 2, before the byte 65. The arguments 0 and 29 of 926 give (0 + 1) * 900 + 29 =
	// 929.
	const std::vector<int> data = {12, 927, 26, 1, 927, 26, 926, 0, 29, 901, 65, 900};
	object.m_nRows = static_cast<int>(data.size());
	object.m_nColumns = 3;
	for (const int c : data)
		object.m_pCodewords.insert(object.m_pCodewords.end(), {0, c, 0});
	ASSERT_TRUE(object.DecodeText());
	ASSERT_EQ(object.m_eciChanges.size(), 2u);
	EXPECT_EQ(object.m_eciChanges[0].offset, 0u);
	EXPECT_EQ(object.m_eciChanges[0].eci, 26);
	EXPECT_EQ(object.m_eciChanges[1].offset, 2u); // the repeated ECI 26 is no new run
	EXPECT_EQ(object.m_eciChanges[1].eci, 929);
}

TEST(DecodeText, RowIndicatorsAreSkipped)
{
	// Row indicators that would switch modes if they were read.
	std::string text;
	// As data, 902 would latch numeric mode. Read as text, 1 is "AB" and 2 is the values 0 and 2,
	// "AC".
	ASSERT_TRUE(Decode({3, 1, 2}, text, 902));
	EXPECT_EQ(text, "ABAC");
}

TEST(DecodeText, FailsWithoutDataCodewords)
{
	CStdDataObject object;
	object.m_nRows = 3;
	object.m_nColumns = 2; // row indicators only
	// The grid is completely filled, 3 rows of 2, so the failure comes from having no data column
	// and not from a short list.
	object.m_pCodewords.assign(6, 5);
	EXPECT_FALSE(object.DecodeText());
	// Now the columns would leave room for data, but there are no rows.
	object.m_nRows = 0;
	object.m_nColumns = 5;
	EXPECT_FALSE(object.DecodeText());
}

TEST(DecodeText, NoInputWritesPastTheBuffer)
{
	// The densest output per codeword: numeric groups of every length, six-byte groups, shifts.
	for (int length = 1; length <= 15; ++length) {
		// The leading 0 holds the place of the length, which is known only once the group has been
		// added.
		std::vector<int> data = {0, 902};
		for (int k = 0; k < length; ++k)
			data.push_back(899);
		data[0] = static_cast<int>(data.size());
		std::string text;
		ASSERT_TRUE(Decode(data, text));
		// The fullest group, 15 codewords, gives 44 digits, just under the 45 characters its
		// codewords reserve.
		EXPECT_LE(text.size(), 3 * static_cast<std::size_t>(length));
	}
	// Fifty codewords make ten groups of five, and six bytes from each give the 60 expected below.
	// Every group is 900^5 - 1, which is more than six bytes can hold, and must still yield
	// exactly six.
	std::vector<int> bytes = {0, 924};
	for (int k = 0; k < 50; ++k)
		bytes.push_back(899);
	bytes[0] = static_cast<int>(bytes.size());
	std::string text;
	ASSERT_TRUE(Decode(bytes, text));
	EXPECT_EQ(text.size(), 60u);
}

TEST(TextValue, ShiftsLastOneValueAndLatchesStay)
{
	// In Lower, 27 gives no character and only leaves Alpha pending. The next value uses the shift
	// up, so 1 reads 'B' once and 'b' after that, while `mode` stays the same throughout.
	SubMode mode = SubMode::Lower;
	std::optional<SubMode> shift;
	EXPECT_EQ(TextValue(27, mode, shift), -1);
	EXPECT_EQ(shift, SubMode::Alpha);
	EXPECT_EQ(TextValue(1, mode, shift), 'B');
	EXPECT_EQ(mode, SubMode::Lower);
	EXPECT_FALSE(shift);
	EXPECT_EQ(TextValue(1, mode, shift), 'b');

	mode = SubMode::Alpha;
	EXPECT_EQ(TextValue(29, mode, shift), -1);
	EXPECT_EQ(TextValue(0, mode, shift), ';');
	EXPECT_EQ(mode, SubMode::Alpha);

	EXPECT_EQ(TextValue(30, mode, shift), -1); // outside every table
	EXPECT_EQ(TextValue(-1, mode, shift), -1);
	EXPECT_EQ(mode, SubMode::Alpha);
}

TEST(CompactionGroups, ExactArithmetic)
{
	EXPECT_EQ(NumericGroup(std::vector<int>{1, 223}), "123");
	EXPECT_EQ(NumericGroup(std::vector<int>{1, 211, 223}), "000123");
	// 900^15 - 1 has 45 digits; whatever its first digit, that digit is the one dropped.
	EXPECT_EQ(NumericGroup(std::vector<int>(15, 899)), "05891132094648999999999999999999999999999999");
	// The number 0 has a single digit, and that is the one dropped.
	EXPECT_EQ(NumericGroup(std::vector<int>{0}), "");
	EXPECT_EQ(ByteGroup(std::vector<int>{134, 461, 860, 248, 599}), "PDF417");
	// Fewer than five codewords are single bytes modulo 256: 322 is 66, 'B', and 256 is 0. The
	// zero byte is kept here, so the expected string needs its explicit length; cutting at a zero
	// happens later, in DecodeText.
	EXPECT_EQ(ByteGroup(std::vector<int>{65, 322, 256}), std::string("AB\0", 3));
}

} // namespace
