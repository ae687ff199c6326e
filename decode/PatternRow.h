#pragma once
// The reader library's binarisation of one line for its 1-D readers, remade so that it vectorises: the line's
// own global black point, and the pixels between its ends sharpened before the compare. The library runs it on
// a few hundred lines of every reading, a third of a reading's cost.

#include <cstdint>
#include <vector>

namespace vestrel {

/// The widths of the line's runs, light first (0 when the line starts dark) and light last (0 when it ends
/// dark), as the library's global-histogram binariser gives them; false, with `runs` as the library leaves it,
/// for a line under 3 pixels or without contrast. `scratch` holds the line's black pixels between calls.
bool LinePatternRow(const uint8_t* line, int length, std::vector<uint16_t>& runs, std::vector<uint8_t>& scratch);

} // namespace vestrel
