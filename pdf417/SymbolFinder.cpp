/*
 * Gathers candidate regions, tags those that pass a start or stop pattern test, and settles on the
 * first start and stop pair whose rows can be sampled.
 */
#include "pdf417/SeedMask.h"
#include "pdf417/StdDataObject.h"

namespace vestrel::pdf417 {

bool CStdDataObject::FindSymbol()
{
	std::vector<Region> regions;
	FindRegions(g_seedMask, regions);
	if (regions.empty())
		return false;

	std::vector<Region> bars;
	for (Region& region : regions) {
		// A region that passes both tests counts as a start only.
		if (TestStartPattern(region)) {
			region.cType = 'H';
			bars.push_back(region);
		} else if (TestStopPattern(region)) {
			region.cType = 'T';
			bars.push_back(region);
		}
	}

	for (Region& h : bars) {
		if (h.cType != 'H')
			continue;
		for (Region& t : bars) {
			if (t.cType != 'T' || !SampleRows(h, t))
				continue;
			h.cType = 'O';
			t.cType = 'O';
			// The left corners come from h, the others from t.
			m_symbol.pt1 = h.pt1;
			m_symbol.pt2 = t.pt2;
			m_symbol.pt3 = t.pt3;
			m_symbol.pt4 = h.pt4;
			return true;
		}
	}
	return false;
}

} // namespace vestrel::pdf417
