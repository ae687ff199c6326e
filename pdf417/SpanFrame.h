#pragma once
// The pending work of the blob fill, kept on an explicit stack.

namespace vestrel::pdf417 {

/// One pending span of the fill: the row it lies in, its columns, which neighbour row is being
/// scanned (0 above, 1 below) and the column where that scan resumes. The span that found this one
/// lies in the neighbour row of phase `parentPhase`; its columns are filled already, so that scan
/// passes over them.
struct SpanFrame
{
	int y;
	int left;
	int right;
	int phase;
	int next;
	int parentPhase; // -1 for the seed span
	int parentLeft;
	int parentRight;
};

} // namespace vestrel::pdf417
