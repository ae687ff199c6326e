#pragma once
// The Macro PDF417 control block: where one symbol stands among the symbols that carry one file.

#include <span>
#include <string>

namespace vestrel::pdf417 {

/// The control block's fields that put a file's symbols back together; the message text does not hold them.
struct MacroBlock
{
	int segmentIndex = -1; ///< 0-based; -1 when the block cannot be read, so the symbol's place is unknown
	int segmentCount = 0;  ///< the optional segment count; 0 when the symbol does not state it
	std::string fileId;    ///< the file id codewords, three digits each: what every segment of the file shares
	bool last = false;     ///< the block ends with the terminator: this is the file's last segment
	friend bool operator==(const MacroBlock&, const MacroBlock&) = default;
};

/// Reads the block from the codewords that follow its 928 up to the end of the data. A segment index that is
/// missing or out of range, or a stated count it does not fit in, leave segmentIndex at -1.
MacroBlock ReadMacroBlock(std::span<const int> codewords);

} // namespace vestrel::pdf417
