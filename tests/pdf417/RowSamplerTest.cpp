/*
 * Checks SampleRows against ReferenceRows, a plain model that traces each scan line to its end.
 * Symbols from zint are rendered, sheared and sprinkled with flipped pixels, and every pair of
 * found regions, matching or not, goes through both. The row strings must be equal, so a change to
 * the skip or length rules of one has to be made in the other.
 */
#include "ZintSymbol.h"

#include "TraceRuns.h"

#include "pdf417/LineTrace.h"
#include "pdf417/RowValidation.h"
#include "pdf417/SeedMask.h"
#include "pdf417/StdDataObject.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using pdf417_test::TraceRuns;
using vestrel::pdf417::CStdDataObject;
using vestrel::pdf417::Point;
using vestrel::pdf417::Region;

namespace {

/// Row sampling written plainly: every scan line traced whole with TraceRuns, then ValidateRow.
std::vector<std::string> ReferenceRows(const CStdDataObject& data, const Region& h, const Region& t)
{
	std::vector<std::string> rows;
	// Opposite sides of the quadrilateral spanned by the two bars may differ by at most 80 pixels;
	// otherwise there are no rows.
	if (std::abs((t.pt2.x - h.pt1.x) - (t.pt3.x - h.pt4.x)) > 80 ||
		std::abs((t.pt3.y - t.pt2.y) - (h.pt4.y - h.pt1.y)) > 80)
		return rows;
	std::vector<Point> edge;
	const int n = vestrel::pdf417::TraceLine(h.pt1.x, h.pt1.y, h.pt4.x, h.pt4.y, edge);
	// Lengthens an offset by one pixel away from zero: 20 becomes 21, -20 becomes -21, 0 stays.
	auto reach = [](int d) { return d == 0 ? 0 : d > 0 ? d + 1 : d - 1; };
	const int dx = reach(t.pt2.x - h.pt1.x), dy = reach(t.pt2.y - h.pt1.y);
	std::vector<unsigned char> runs(static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy))) + 3);
	std::string previous;
	std::size_t length = 0;
	int rowIndex = 0;
	for (int i = 0; i < n;) {
		const Point p = edge[static_cast<std::size_t>(i)];
		const int r = TraceRuns(data, p.x, p.y, std::clamp(p.x + dx, 0, data.m_nWidth - 1),
								std::clamp(p.y + dy, 0, data.m_nHeight - 1), runs);
		// A failed line moves on by one pixel only and forgets the last row, so the same string
		// read after it no longer counts as a repeat.
		if (r < 8 || !vestrel::pdf417::ValidateRow(runs.data(), r, rowIndex)) {
			previous.clear();
			++i;
			continue;
		}
		const std::string row(reinterpret_cast<const char*>(runs.data()));
		if (row == previous) {
			i += 3;
			continue;
		}
		if (rows.empty())
			length = row.size();
		// The first accepted row fixes the length; a row of another length is skipped without
		// advancing rowIndex, which selects the cluster the next row must have.
		if (row.size() != length) {
			i += 3;
			continue;
		}
		rows.push_back(row);
		previous = row;
		++rowIndex;
		i += 5;
	}
	return rows;
}

TEST(SampleRows, AgreesWithTracingWholeLinesOnNoisyAndSkewedSymbols)
{
	const char* texts[] = {"Noise and skew", "1234567890123456789012345", "mixed Case, punctuation!"};
	std::mt19937 random(99);
	int sampled = 0;
	for (int trial = 0; trial < 24; ++trial) {
		const auto modules =
			pdf417_test::ZintModules({"-d", texts[trial % 3], "--cols=" + std::to_string(2 + trial % 4)});
		const pdf417_test::Rendering how{2 + trial % 3, 3 + trial % 5, 6, trial % 4};
		ZXing::BitMatrix upright = pdf417_test::Render(modules, how);
		// Shear the picture by one pixel every few rows and flip some pixels: rows now cross, and
		// many scan lines fail part-way.
		const int shearEvery = 6 + trial % 7;
		ZXing::BitMatrix m(upright.width() + upright.height() / shearEvery + 1, upright.height());
		std::bernoulli_distribution flip(0.002 * (trial % 4));
		for (int y = 0; y < upright.height(); ++y)
			for (int x = 0; x < upright.width(); ++x)
				if (upright.get(x, y) != flip(random))
					m.set(x + y / shearEvery, y);

		CStdDataObject data;
		data.ImportBitmap(m);
		std::vector<Region> regions;
		data.FindRegions(vestrel::pdf417::g_seedMask, regions);
		for (const Region& a : regions)
			for (const Region& b : regions) {
				// The pattern tests may relabel the corners, so they get copies. Their results are
				// ignored: sampling has to agree for pairs that are no symbol too.
				Region h = a, t = b;
				data.TestStartPattern(h);
				data.TestStopPattern(t);
				data.m_rowList.clear();
				const bool ok = data.SampleRows(h, t);
				EXPECT_EQ(data.m_rowList, ReferenceRows(data, h, t)) << "trial " << trial;
				EXPECT_EQ(ok, !data.m_rowList.empty());
				sampled += ok;
			}
	}
	// Guards against a run in which every comparison was between empty lists.
	EXPECT_GT(sampled, 0);
}

} // namespace
