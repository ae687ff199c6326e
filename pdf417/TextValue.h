#pragma once
// One value of text compaction.

#include "pdf417/TextTables.h"

#include <optional>

namespace vestrel::pdf417 {

/// Interprets one text value (0 to 29) in the current sub-mode, or in the pending shift's table.
/// Returns the character byte, or -1 when the value is a latch or a shift (which update `subMode`
/// and `shift`). A value outside 0 to 29 is in no table: it yields nothing and changes nothing.
int TextValue(int value, SubMode& subMode, std::optional<SubMode>& shift);

} // namespace vestrel::pdf417
