#pragma once
// The lines --verbose writes: every attempt of a search and how it ended.

#include "FindSymbols.h"

#include <string>
#include <string_view>
#include <vector>

namespace vestrel::cli {

/// One line per attempt, in the order they ran: "attempt 2 (x1, 640x480): no symbol found", with the turn and
/// the --all pass when there are any, and what a decoder said in brackets.
std::vector<std::string> AttemptLines(const SearchResult& search);

/// The reason and its detail for people: "not a picture (damaged PNG picture)".
std::string ReasonLine(const Failure& failure);

} // namespace vestrel::cli
