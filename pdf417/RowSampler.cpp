#include "pdf417/LineTrace.h"
#include "pdf417/RowValidation.h"
#include "pdf417/RunWalker.h"
#include "pdf417/StdDataObject.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vestrel::pdf417 {

namespace {

/// One pixel longer than the distance, so the scan line passes the far edge of the stop bar.
int ReachPast(int delta)
{
	if (delta == 0)
		return 0;
	return delta > 0 ? delta + 1 : delta - 1;
}

/// Traces the runs of one scan line and validates them as they come (the runs listed whole, then
/// ValidateRow, in one pass). The first complete group that does not pass decides the line, so the rest of the line is
/// not walked: most lines between bars that do not belong together end within a few codewords.
/// On success the run list holds the row string.
bool ScanRow(const CStdDataObject& data, Point from, Point to, std::vector<unsigned char>& runs, int rowIndex)
{
	unsigned char* list = runs.data();
	const int limit = static_cast<int>(runs.size()) - 1; // room for the terminating 0
	int count = 0;
	int start = -1; // first run of 8 pixels or more
	int group = 0;  // next group to check
	bool failed = false;
	ForEachRun(data.m_pImage.get(), static_cast<std::size_t>(data.m_nStride), from.x, from.y, to.x, to.y,
			   [&](unsigned int length) {
				   if (count == limit)
					   return false;
				   list[count] = static_cast<unsigned char>(length);
				   ++count;
				   if (start < 0 && list[count - 1] >= 8)
					   start = group = count - 1;
				   if (start >= 0 && count - group == 8) {
					   if (!GroupPasses(list + group, group == start, rowIndex)) {
						   failed = true;
						   return false;
					   }
					   group += 8;
				   }
				   return true;
			   });
	if (failed || start < 0 || start + 8 > count)
		return false;
	WriteRowString(list, start + 8, group);
	return true;
}

} // namespace

bool CStdDataObject::SampleRows(Region h, Region t)
{
	// The symbol's opposite edges may differ a little (perspective), not by a different shape.
	if (std::abs((t.pt2.x - h.pt1.x) - (t.pt3.x - h.pt4.x)) > 80 ||
		std::abs((t.pt3.y - t.pt2.y) - (h.pt4.y - h.pt1.y)) > 80)
		return false;

	std::vector<Point> edge;
	const int n = TraceLine(h.pt1.x, h.pt1.y, h.pt4.x, h.pt4.y, edge);

	const int dx = ReachPast(t.pt2.x - h.pt1.x);
	const int dy = ReachPast(t.pt2.y - h.pt1.y);
	std::vector<unsigned char> runs(static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy))) + 3, 0);
	std::string previous;
	std::size_t referenceLength = 0;
	int rowIndex = 0;

	for (int i = 0; i < n;) {
		const Point p = edge[static_cast<std::size_t>(i)];
		const Point end{std::clamp(p.x + dx, 0, m_nWidth - 1), std::clamp(p.y + dy, 0, m_nHeight - 1)};
		if (!ScanRow(*this, p, end, runs, rowIndex)) {
			previous.clear();
			i += 1;
			continue;
		}
		const std::string_view row(reinterpret_cast<const char*>(runs.data()));
		// The same row again, or a line that caught part of a row: a few pixel steps on.
		if (row == previous) {
			i += 3;
			continue;
		}
		if (m_rowList.empty())
			referenceLength = row.size();
		if (row.size() != referenceLength) {
			i += 3;
			continue;
		}
		m_rowList.emplace_back(row);
		previous.assign(row);
		++rowIndex;
		i += 5;
	}
	return !m_rowList.empty();
}

} // namespace vestrel::pdf417
