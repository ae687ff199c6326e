#pragma once
// Checks one scan line's runs and turns them into a row string.

namespace vestrel::pdf417 {

/// Normalises the runs of one scan line (lengths modulo 256, black first, r entries plus the terminating 0)
/// group by group into codeword element widths. When the line starts with the start pattern and every
/// complete group after it is a codeword of cluster 3 × (rowIndex mod 3), overwrites the list with the
/// row string (one digit '0' + width per element, zero-terminated) and returns true.
bool ValidateRow(unsigned char* runs, int r, int rowIndex);

/// One group of eight runs of a scan line, rounded in place to module widths: true when it is the start
/// pattern (the line's first group) or a codeword of cluster 3 × (rowIndex mod 3) (any later group).
bool GroupPasses(unsigned char* group, bool firstGroup, int rowIndex);

/// Writes the widths of entries from..to-1 as the row string at the start of the list, stopping at a
/// width of 0, and ends it with a zero byte.
void WriteRowString(unsigned char* runs, int from, int to);

} // namespace vestrel::pdf417
