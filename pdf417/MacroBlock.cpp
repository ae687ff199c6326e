#include "pdf417/MacroBlock.h"

#include <cstddef>

namespace vestrel::pdf417 {

namespace {

constexpr int kTerminator = 922;
constexpr int kOptionalField = 923;
constexpr int kFirstReserved = 900;
constexpr int kSegmentCountField = 1; // numeric, as are the time stamp, file size and checksum
constexpr int kMostSegments = 99999;  // five digits

/// The number a run of numeric-compacted codewords holds (1 followed by its digits, in base 900); -1 when the
/// run is no such number or holds more than five digits.
int SmallNumber(std::span<const int> codewords)
{
	if (codewords.empty() || codewords.size() > 2)
		return -1;
	int value = 0;
	for (const int codeword : codewords)
		value = value * 900 + codeword;
	const std::string digits = std::to_string(value);
	if (digits.size() < 2 || digits.size() > 6 || digits[0] != '1')
		return -1;
	return std::stoi(digits.substr(1));
}

/// The end of the field that starts at `from`: the next codeword from 900 on, or the end.
std::size_t FieldEnd(std::span<const int> codewords, std::size_t from)
{
	while (from < codewords.size() && codewords[from] < kFirstReserved)
		++from;
	return from;
}

} // namespace

MacroBlock ReadMacroBlock(std::span<const int> codewords)
{
	MacroBlock block;
	// The segment index: two codewords of numeric compaction, five digits behind the encoder's leading 1.
	if (codewords.size() < 2 || codewords[0] >= kFirstReserved || codewords[1] >= kFirstReserved)
		return block;
	const int index = SmallNumber(codewords.subspan(0, 2));
	if (index < 0 || index >= kMostSegments)
		return block;

	std::size_t i = 2;
	const std::size_t idEnd = FieldEnd(codewords, i);
	for (; i < idEnd; ++i) {
		const std::string digits = std::to_string(codewords[i]);
		block.fileId += std::string(3 - digits.size(), '0') + digits;
	}
	int count = 0;
	while (i < codewords.size()) {
		if (codewords[i] == kTerminator) {
			block.last = true;
			++i;
		} else if (codewords[i] == kOptionalField && i + 1 < codewords.size()) {
			const int field = codewords[i + 1];
			const std::size_t end = FieldEnd(codewords, i + 2);
			if (field == kSegmentCountField) {
				count = SmallNumber(codewords.subspan(i + 2, end - (i + 2)));
				if (count <= 0)
					return block; // a count that says nothing cannot be trusted to place the others
			}
			i = end;
		} else {
			break; // nothing the block may hold: what is read so far stands
		}
	}
	if (count > 0 && (index >= count || (block.last && index + 1 != count)))
		return block;
	block.segmentIndex = index;
	block.segmentCount = count;
	return block;
}

} // namespace vestrel::pdf417
