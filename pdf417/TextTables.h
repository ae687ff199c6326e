#pragma once
// The text compaction sub-mode tables (generated into TextTables.cpp by tools/gen_pdf417_tables.py).

#include <array>
#include <cstdint>

namespace vestrel::pdf417 {

/// The four text compaction sub-modes, in table order.
enum class SubMode : std::uint8_t { Alpha, Lower, Mixed, Punctuation };

/// What a sub-mode value stands for.
enum class TextAction : std::uint8_t { Character, Latch, Shift };

/// One sub-mode value: a character byte, or a latch or shift whose target sub-mode is `value`.
struct TextEntry
{
	TextAction action;
	unsigned char value;
};

/// The values 0 to 29 of one sub-mode.
using SubModeTable = std::array<TextEntry, 30>;

/// Alpha, Lower, Mixed and Punctuation, indexed by SubMode.
extern const std::array<SubModeTable, 4> g_textTables;

} // namespace vestrel::pdf417
