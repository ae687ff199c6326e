#pragma once
// ITF read again, strictly, on one line's runs. ITF has no check digit: zxing-cpp 1.4 takes every pair of digits
// it can read up to a break and then accepts whatever follows that looks like a stop pattern, so a symbol cut or
// covered at one end gives a run of its own digits. The newer readers of the library end a symbol only where its
// quiet zone begins, and bound every bar and space by the first pair's widths; these are those rules, written here.

#include <cstdint>
#include <span>
#include <string_view>

namespace vestrel {

/// Whether the runs of a line (light first, as LinePatternRow gives them; either direction) hold an ITF symbol
/// reading exactly `digits` under the strict rules: a start pattern no wider than the first pair's narrow
/// elements, every element within a third and three times its pair's threshold, the symbol ending at its stop
/// pattern before a quiet zone, and quiet zones of at least six modules, or the line cut short on both sides.
bool ItfLineReads(std::span<const uint16_t> runs, std::string_view digits);

} // namespace vestrel
