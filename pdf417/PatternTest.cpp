#include "pdf417/LineTrace.h"
#include "pdf417/Patterns.h"
#include "pdf417/RunWalker.h"
#include "pdf417/StdDataObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace vestrel::pdf417 {

namespace {

constexpr int kStartScale = 18;
constexpr int kStopScale = 19;
constexpr std::size_t kRunListSize = 1004;

enum class Attempt { Match, NoMatch, TooWide };

long long Distance2(Point a, Point b)
{
	const long long dx = a.x - b.x;
	const long long dy = a.y - b.y;
	return dx * dx + dy * dy;
}

/// `scale` / 7 times the bar's width across: far enough to cross the whole pattern.
int ScanOffset(int delta, int scale)
{
	if (delta == 0)
		return 0;
	const int d = delta > 0 ? delta + 1 : delta - 1;
	const int q = d * scale / 7;
	return q >= 0 ? q : q + 1;
}

/// Traces one scan line until the pattern can be judged: from the first run longer than 8 pixels (whose
/// length sets the module width) every run must lie less than one module from its pattern element.
/// The runs after the pattern do not matter, so the walk stops there.
bool LineMatches(const CStdDataObject& data, Point from, Point to, std::span<const int> pattern)
{
	const std::size_t elements = pattern.size();
	std::array<unsigned char, kRunListSize> runs; // only the entries written are read
	std::size_t count = 0;
	std::size_t j = kRunListSize; // first run longer than 8 pixels
	ForEachRun(data.m_pImage.get(), static_cast<std::size_t>(data.m_nStride), from.x, from.y, to.x, to.y,
			   [&](unsigned int length) {
				   if (count + 1 == kRunListSize)
					   return false;
				   runs[count] = static_cast<unsigned char>(length);
				   if (j == kRunListSize && runs[count] > 8)
					   j = count;
				   ++count;
				   return j == kRunListSize || count < j + elements;
			   });
	if (j == kRunListSize || j + elements > count)
		return false;
	const double module = (runs[j] + 1) / 8.0;
	for (std::size_t k = 0; k < elements; ++k) {
		const double off = runs[j + k] / module - pattern[k];
		if (std::trunc(off) != 0.0)
			return false;
	}
	return true;
}

/// Scans about ten lines from the bar's pt1-pt4 edge towards pt2; a match needs six of them.
Attempt ScanBar(const CStdDataObject& data, const Region& bar, std::span<const int> pattern, int scale)
{
	std::vector<Point> edge;
	const int n = TraceLine(bar.pt1.x, bar.pt1.y, bar.pt4.x, bar.pt4.y, edge);

	const int ox = ScanOffset(bar.pt2.x - bar.pt1.x, scale);
	const int oy = ScanOffset(bar.pt2.y - bar.pt1.y, scale);
	const double reach = std::sqrt(static_cast<double>(ox) * ox + static_cast<double>(oy) * oy);
	if (static_cast<long long>(reach + 1.5) > 1000) // a scan line must fit the run list
		return Attempt::TooWide;

	const int step = std::max(n / 10, 1);
	const int first = n / 20;
	int matches = 0;
	for (int i = first; i < n; i += step) {
		const Point p = edge[static_cast<std::size_t>(i)];
		const Point end{std::clamp(p.x + ox, 0, data.m_nWidth - 1), std::clamp(p.y + oy, 0, data.m_nHeight - 1)};
		if (LineMatches(data, p, end, pattern) && ++matches > 5)
			break;
	}
	return matches > 5 ? Attempt::Match : Attempt::NoMatch;
}

/// Reads the bar first from its pt1-pt4 side, then, turned by half a turn, from the opposite side.
bool TestBarPattern(const CStdDataObject& data, Region& region, std::span<const int> pattern, int scale)
{
	Region bar = region;
	if (Distance2(bar.pt1, bar.pt2) > Distance2(bar.pt2, bar.pt3))
		bar = {bar.cType, bar.pt2, bar.pt3, bar.pt4, bar.pt1}; // wider than tall: a quarter turn
	Attempt attempt = ScanBar(data, bar, pattern, scale);
	if (attempt == Attempt::NoMatch) {
		bar = {bar.cType, bar.pt3, bar.pt4, bar.pt1, bar.pt2};
		attempt = ScanBar(data, bar, pattern, scale);
	}
	if (attempt != Attempt::Match)
		return false;
	region.pt1 = bar.pt1;
	region.pt2 = bar.pt2;
	region.pt3 = bar.pt3;
	region.pt4 = bar.pt4;
	return true;
}

} // namespace

bool CStdDataObject::TestStartPattern(Region& region) const
{
	return TestBarPattern(*this, region, kStartPattern, kStartScale);
}

bool CStdDataObject::TestStopPattern(Region& region) const
{
	return TestBarPattern(*this, region, kStopPattern, kStopScale);
}

} // namespace vestrel::pdf417
