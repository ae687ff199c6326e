#pragma once
// Structured append: the symbols of one sequence found in one picture, put together into one text.

#include "FindSymbols.h"

#include <vector>

namespace vestrel {

/// Replaces the parts of every complete sequence among `symbols` (same symbology and id, every index from 0 to
/// the count once) by one symbol: the texts in index order, all the parts' points, the indexes in `parts`; it
/// takes the place of the sequence's first part found. Incomplete sequences stay part by part.
void JoinSequences(std::vector<FoundSymbol>& symbols);

/// "part 2 of 3" for a symbol that stands alone as one part of a sequence ("of ?" when the count is unknown);
/// empty otherwise.
std::string PartLabel(const FoundSymbol& symbol);

} // namespace vestrel
