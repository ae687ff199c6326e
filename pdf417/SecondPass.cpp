#include "pdf417/SecondPass.h"

#include "pdf417/EdgeCodeword.h"
#include "pdf417/Patterns.h"
#include "pdf417/RunWalker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vestrel::pdf417 {

namespace {

using ZXing::PointF;

/// A start or stop bar: its rectangle, the direction from it that crosses the rest of its pattern,
/// and the module width that pattern showed.
struct PatternBar
{
	BarShape shape;
	PointF along;  ///< unit vector along the bar
	PointF across; ///< unit vector across it, towards the narrow elements of its pattern
	bool start = false;
	double module = 0;
	PointF Centre() const { return {shape.cx, shape.cy}; }
	/// The point at fraction f (0 to 1) of the bar's length on its centre line.
	PointF At(double f) const { return Centre() + ((f - 0.5) * shape.length) * along; }
};

/// Run lengths in pixels along a line, starting with the colour of its first pixel; ends at the image's
/// border.
struct LineRuns
{
	bool firstBlack = false;
	std::vector<double> lengths;
};

/// The runs along the tolerant reading's rounded steps from `from` to `to`, at most `mostRuns` of them.
LineRuns MeasureRuns(const CStdDataObject& data, PointF from, PointF to, std::size_t mostRuns = SIZE_MAX)
{
	LineRuns runs;
	bool startsWhite = false;
	int steps = 0;
	WalkRuns(
		data.m_pImage.get(), static_cast<std::size_t>(data.m_nStride),
		[&](auto&& visit) { steps = StepLine(from, to, data.m_nWidth, data.m_nHeight, visit); },
		[&](unsigned int length) {
			if (length == 0) { // the leading black run of a line that starts white
				startsWhite = true;
				return true;
			}
			runs.lengths.push_back(length);
			return runs.lengths.size() != mostRuns;
		});
	if (runs.lengths.empty())
		return runs;
	runs.firstBlack = !startsWhite;
	// Steps along a slanted line are longer than a pixel.
	const PointF delta = to - from;
	const double stepLength = std::sqrt(dot(delta, delta)) / steps;
	for (double& length : runs.lengths)
		length *= stepLength;
	return runs;
}

// The narrow elements after the wide bar, as sums of neighbours, and their total in modules.
constexpr std::array<int, kStartPattern.size() - 2> kStartPairs = PairSums<kStartPattern.size() - 2>(kStartPattern, 1);
constexpr int kStartTail = ModulesFrom(kStartPattern, 1);
constexpr int kStartBar = kStartPattern[0];
constexpr std::array<int, kStopPattern.size() - 2> kStopPairs = PairSums<kStopPattern.size() - 2>(kStopPattern, 1);
constexpr int kStopTail = ModulesFrom(kStopPattern, 1);
constexpr int kStopBar = kStopPattern[0];
static_assert(kStartPairs == std::array<int, 6>{2, 2, 2, 2, 2, 4} && kStartTail == 9);
static_assert(kStopPairs == std::array<int, 7>{2, 4, 4, 2, 2, 3, 3} && kStopTail == 11);

/// Module width when runs[first...] are the narrow elements of a pattern after its wide bar of
/// `barWidth` pixels, 0 otherwise.
template <std::size_t N>
double MatchTail(const std::vector<double>& runs, std::size_t first, const std::array<int, N>& pairs, int tail,
				 int barModules, double barWidth)
{
	if (runs.size() < first + N + 1)
		return 0;
	double sum = 0;
	for (std::size_t k = 0; k <= N; ++k)
		sum += runs[first + k];
	const double module = sum / tail;
	for (std::size_t k = 0; k < N; ++k)
		if (std::abs((runs[first + k] + runs[first + k + 1]) / module - pairs[k]) > 0.6)
			return 0;
	const double bar = barWidth / module;
	return bar > barModules - 2.5 && bar < barModules + 2.5 ? module : 0;
}

/// A bar fills its rectangle; ragged shadows and joined marks leave much of theirs empty.
bool IsSolid(const BarShape& shape, const BlobMoments& moments)
{
	return static_cast<double>(moments.n) > 0.8 * shape.length * shape.width;
}

constexpr int kPatternLines = 10;
constexpr int kPatternMatches = 4;

/// Tests both sides of a bar for the rest of a start or stop pattern along lines across it.
std::optional<PatternBar> TestBar(const CStdDataObject& data, const BarShape& shape)
{
	if (shape.length < 1.2 * shape.width || shape.width < 6)
		return std::nullopt;
	const PointF along{shape.ux, shape.uy};
	std::optional<PatternBar> best;
	int bestMatches = kPatternMatches - 1;
	for (const double side : {1.0, -1.0}) {
		const PointF across = side * PointF{-shape.uy, shape.ux};
		int starts = 0, stops = 0;
		double startModule = 0, stopModule = 0;
		for (int k = 0; k < kPatternLines; ++k) {
			// Too few lines left to reach the matches needed on this side: most blobs end here.
			if (std::max(starts, stops) + kPatternLines - k < kPatternMatches)
				break;
			const PointF from =
				PointF{shape.cx, shape.cy} + (0.85 * shape.length) * (((k + 0.5) / kPatternLines - 0.5) * along);
			// The half bar and the nine elements of the longer pattern are all a test needs.
			const LineRuns runs = MeasureRuns(data, from, from + (3.5 * shape.width) * across, 10);
			if (!runs.firstBlack || runs.lengths.empty())
				continue;
			// The first run is the half of the wide bar beyond the centre line.
			const double barWidth = runs.lengths[0] + shape.width / 2;
			if (const double m = MatchTail(runs.lengths, 1, kStartPairs, kStartTail, kStartBar, barWidth)) {
				++starts;
				startModule += m;
			} else if (const double m2 = MatchTail(runs.lengths, 1, kStopPairs, kStopTail, kStopBar, barWidth)) {
				++stops;
				stopModule += m2;
			}
		}
		for (const bool start : {true, false}) {
			const int matches = start ? starts : stops;
			if (matches > bestMatches) {
				bestMatches = matches;
				best = PatternBar{shape, along, across, start, (start ? startModule : stopModule) / matches};
			}
		}
	}
	return best;
}

/// The stop bar that closes the rows of `start`: read the same way, ahead of it, beside its length.
const PatternBar* PairedStop(const PatternBar& start, const std::vector<PatternBar>& bars)
{
	const PatternBar* best = nullptr;
	double bestDistance = 0;
	for (const PatternBar& bar : bars) {
		if (bar.start || dot(bar.across, start.across) < 0.9)
			continue;
		const PointF offset = bar.Centre() - start.Centre();
		const double ahead = dot(offset, start.across);
		// Sheared bars (perspective) tilt their axis, so the stop may lie somewhat beside the start's.
		if (ahead <= start.shape.width || std::abs(dot(offset, start.along)) > start.shape.length / 2 + 0.3 * ahead)
			continue;
		if (!best || ahead < bestDistance) {
			best = &bar;
			bestDistance = ahead;
		}
	}
	return best;
}

/// One scan line from a bar's centre line: the codewords up to the first unreadable one.
struct LineReading
{
	RowReading row;
	double f = 0;     ///< where along the bar the line begins
	double reach = 0; ///< distance from the bar's centre line to the end of the last codeword read
	/// The row group its indicators give, for telling the symbol's top from its bottom.
	int Group() const { return (row.left >= 0 ? row.left : row.right) / 30; }
};

constexpr std::size_t kMostCodewords = 32; // 30 data columns and two indicators

/// Codewords from run `at` on, eight runs each (taken in reverse order when reading towards the start
/// pattern), until one cannot be read. `stopSeen` tells whether the stop pattern came next.
std::vector<int> ReadCodewordRuns(const std::vector<double>& r, std::size_t at, double module, bool reversed,
								  int& cluster, bool& stopSeen, double& travelled)
{
	std::vector<int> codewords;
	cluster = -1;
	stopSeen = false;
	for (; at + 8 <= r.size() && codewords.size() < kMostCodewords; at += 8) {
		std::array<double, 8> e{};
		double width = 0;
		for (std::size_t k = 0; k < 8; ++k) {
			e[k] = r[reversed ? at + 7 - k : at + k];
			width += e[k];
		}
		// Anything far off a codeword's width is no codeword of this row.
		if (width < kCodewordModules * module * 0.75 || width > kCodewordModules * module * 1.33)
			break;
		int found = cluster;
		const int value = ReadEdgeCodeword(e.data(), found);
		if (value < 0) {
			stopSeen = !reversed && IsStopPatternStart(e.data());
			break;
		}
		cluster = found;
		codewords.push_back(value);
		travelled += width;
		module = 0.7 * module + 0.3 * width / kCodewordModules; // follows perspective along the line
	}
	return codewords;
}

/// A line from the start bar towards the stop bar, or straight on across the symbol without one.
std::optional<LineReading> ReadFromStart(const CStdDataObject& data, const PatternBar& start, const PatternBar* stop,
										 double f)
{
	const PointF from = start.At(f);
	PointF to;
	if (stop) {
		const PointF stopAlong = dot(stop->along, start.along) < 0 ? -stop->along : stop->along;
		to = stop->Centre() + ((f - 0.5) * stop->shape.length) * stopAlong +
			 (stop->shape.width / 2 + 13 * stop->module) * start.across;
	} else {
		to = from + static_cast<double>(data.m_nWidth + data.m_nHeight) * start.across;
	}
	const LineRuns runs = MeasureRuns(data, from, to);
	const std::vector<double>& r = runs.lengths;
	if (!runs.firstBlack || r.empty())
		return std::nullopt;
	const double module = MatchTail(r, 1, kStartPairs, kStartTail, kStartBar, r[0] + start.shape.width / 2);
	if (module == 0)
		return std::nullopt;

	LineReading line;
	line.f = f;
	for (std::size_t k = 0; k < 8; ++k)
		line.reach += r[k];
	bool stopSeen = false;
	const std::vector<int> codewords =
		ReadCodewordRuns(r, 8, module, false, line.row.clusterIndex, stopSeen, line.reach);
	if (codewords.empty())
		return std::nullopt;
	line.row.left = codewords.front();
	std::size_t dataEnd = codewords.size();
	if (stopSeen && codewords.size() >= 2) {
		line.row.right = codewords.back();
		--dataEnd;
	}
	line.row.data.assign(codewords.begin() + 1, codewords.begin() + static_cast<std::ptrdiff_t>(dataEnd));
	return line;
}

/// A line from the stop bar backwards across the symbol, for symbols whose start pattern is lost.
std::optional<LineReading> ReadFromStop(const CStdDataObject& data, const PatternBar& stop, double f)
{
	const PointF from = stop.At(f);
	const LineRuns runs =
		MeasureRuns(data, from, from - static_cast<double>(data.m_nWidth + data.m_nHeight) * stop.across);
	const std::vector<double>& r = runs.lengths;
	if (!runs.firstBlack || r.size() < 9)
		return std::nullopt;
	LineReading line;
	line.f = f;
	line.reach = r[0];
	bool stopSeen = false;
	const std::vector<int> codewords =
		ReadCodewordRuns(r, 1, stop.module, true, line.row.clusterIndex, stopSeen, line.reach);
	if (codewords.empty())
		return std::nullopt;
	line.row.right = codewords.front();
	line.row.fromRight = true;
	line.row.data.assign(codewords.begin() + 1, codewords.end());
	return line;
}

/// Top-left, top-right, bottom-right, bottom-left of the symbol read from `bar`, in its reading frame.
std::vector<PointF> Corners(const PatternBar& bar, const PatternBar* stop, const std::vector<LineReading>& lines)
{
	// The symbol's top is the end of the bar where the row numbers are low.
	double lowRows = 0, highRows = 0, reach = 0;
	for (const LineReading& line : lines) {
		(line.f < 0.5 ? lowRows : highRows) += line.Group();
		reach = std::max(reach, line.reach);
	}
	const double top = lowRows > highRows ? 1 : 0, bottom = 1 - top;
	const PointF outer = (-bar.shape.width / 2) * bar.across;
	if (!bar.start) { // read backwards from a stop bar: its outer edge is the right side
		const PointF back = -reach * bar.across;
		return {bar.At(top) + back, bar.At(top) - outer, bar.At(bottom) - outer, bar.At(bottom) + back};
	}
	PointF topRight = bar.At(top) + reach * bar.across, bottomRight = bar.At(bottom) + reach * bar.across;
	if (stop) {
		const PointF stopAlong = dot(stop->along, bar.along) < 0 ? -stop->along : stop->along;
		const PointF edge = (stop->shape.width / 2) * bar.across;
		topRight = stop->Centre() + ((top - 0.5) * stop->shape.length) * stopAlong + edge;
		bottomRight = stop->Centre() + ((bottom - 0.5) * stop->shape.length) * stopAlong + edge;
	}
	return {bar.At(top) + outer, topRight, bottomRight, bar.At(bottom) + outer};
}

} // namespace

std::optional<VerifiedStream> ReadSecondPass(const CStdDataObject& data, std::vector<ZXing::PointF>& corners)
{
	std::vector<PatternBar> bars;
	for (const BlobMoments& moments : data.m_blobMoments)
		if (const std::optional<BarShape> shape = BarOf(moments); shape && IsSolid(*shape, moments))
			if (std::optional<PatternBar> bar = TestBar(data, *shape))
				bars.push_back(*bar);

	// From each start bar; then from each stop bar, for symbols whose start pattern is lost.
	for (const bool fromStart : {true, false})
		for (const PatternBar& bar : bars) {
			if (bar.start != fromStart)
				continue;
			const PatternBar* stop = fromStart ? PairedStop(bar, bars) : nullptr;
			// One line per pixel along the bar: each row is crossed by several, which then vote.
			const int count = std::max(3, static_cast<int>(bar.shape.length));
			std::vector<LineReading> lines;
			std::vector<RowReading> readings;
			for (int i = 0; i < count; ++i) {
				const double f = (i + 0.5) / count;
				if (std::optional<LineReading> line =
						fromStart ? ReadFromStart(data, bar, stop, f) : ReadFromStop(data, bar, f)) {
					readings.push_back(line->row);
					lines.push_back(std::move(*line));
				}
			}
			std::optional<VerifiedStream> stream = AssembleStream(readings);
			if (!stream)
				continue;
			corners = Corners(bar, stop, lines);
			// Measured corners can land a little beyond the border of a symbol that touches it.
			for (PointF& corner : corners) {
				corner.x = std::clamp(corner.x, 0.0, static_cast<double>(data.m_nWidth - 1));
				corner.y = std::clamp(corner.y, 0.0, static_cast<double>(data.m_nHeight - 1));
			}
			return stream;
		}
	return std::nullopt;
}

} // namespace vestrel::pdf417
