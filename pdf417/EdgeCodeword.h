#pragma once
// Reading a codeword from edge-to-similar-edge distances, which bar growth and ink spread leave alone.

namespace vestrel::pdf417 {

/// The codeword whose eight element widths (bar first, in any unit) are `elements`, identified by the
/// six sums of neighbouring elements ("t-values") rounded to modules. `clusterIndex` is 0, 1 or 2 to
/// read within that cluster (0, 3, 6), or -1 to accept any cluster, which is then written back.
/// Returns the value, or -1 when the widths fit no codeword or more than one.
int ReadEdgeCodeword(const double* elements, int& clusterIndex);

/// True when the eight widths are the first eight elements of the stop pattern (7 1 1 3 1 1 1 2).
bool IsStopPatternStart(const double* elements);

} // namespace vestrel::pdf417
