#pragma once
// Checks one scan line's runs and turns them into a row string.

namespace pdf417 {

/// Normalises the runs of one scan line (as TraceRuns wrote them, r entries plus the terminating 0)
/// group by group into codeword element widths. When the line starts with the start pattern and every
/// complete group after it is a codeword of cluster 3 × (rowIndex mod 3), overwrites the list with the
/// row string (one digit '0' + width per element, zero-terminated) and returns true.
bool ValidateRow(unsigned char* runs, int r, int rowIndex);

} // namespace pdf417
