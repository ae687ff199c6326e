#include "FinderCensus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace vestrel {

namespace {

// The detector looks at every third row when it tries harder, as still pictures do.
constexpr uint32_t kRowStep = 3;
constexpr std::array<int, 5> kFinder{1, 1, 3, 1, 1};

/// Black as the readers will see it: any byte but 0 of the matrix.
struct MatrixBlack
{
	const ZXing::BitMatrix& matrix;
#ifdef ZX_FAST_BIT_STORAGE
	const uint8_t* bits = matrix.row(0).begin();
	bool operator()(uint32_t x, uint32_t y) const
	{
		return bits[std::size_t(y) * std::size_t(matrix.width()) + x] != 0;
	}

	/// The first column from x on, in row y, that is not `dark`; the row's width when none. Eight at a time
	/// across the long runs.
	uint32_t NextChange(uint32_t x, uint32_t y, bool dark) const
	{
		const uint32_t width = uint32_t(matrix.width());
		const uint8_t* row = bits + std::size_t(y) * width;
		for (; x + 8 <= width; x += 8) {
			uint64_t word;
			std::memcpy(&word, row + x, 8);
			const bool allLight = word == 0;
			const bool allDark = ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) == 0;
			if (dark ? !allDark : !allLight)
				break;
		}
		while (x < width && (row[x] != 0) == dark)
			++x;
		return x;
	}
#else
	bool operator()(uint32_t x, uint32_t y) const
	{
		return matrix.get(int(x), int(y));
	}

	uint32_t NextChange(uint32_t x, uint32_t y, bool dark) const
	{
		while (x < uint32_t(matrix.width()) && (*this)(x, y) == dark)
			++x;
		return x;
	}
#endif
};

/// The module size when the five runs are a finder pattern's, as the detector judges them; 0 when not.
float FinderModule(const uint32_t* runs)
{
	uint32_t width = 0;
	for (std::size_t i = 0; i < kFinder.size(); ++i)
		width += runs[i];
	if (width < 7)
		return 0;
	const float module = float(width) / 7;
	const float tolerance = module * 0.5f + 0.5f;
	for (std::size_t i = 0; i < kFinder.size(); ++i)
		if (std::abs(float(runs[i]) - float(kFinder[i]) * module) > tolerance)
			return 0;
	return module;
}

struct Candidate
{
	float x, y;
	uint32_t size;
};

template <typename Black>
class Census
{
public:
	Census(GrayImage grey, Black black, std::size_t limit) : m_grey(grey), m_black(black), m_limit(limit) {}

	/// Hits along the rows so far: the detector compares each with every candidate found before it.
	uint64_t hits() const { return m_hits; }

	/// The candidates, or nothing once there are more than the limit.
	std::optional<std::vector<Candidate>> Count()
	{
		std::vector<uint32_t> runs;
		for (uint32_t y = kRowStep - 1; y < m_grey.height; y += kRowStep) {
			RowRuns(y, runs);
			// runs[0] is the light before the first dark run; dark runs have odd indexes.
			for (std::size_t i = 1; i + kFinder.size() <= runs.size();) {
				const float module = FinderModule(&runs[i]);
				const bool quiet = i == 1 || float(runs[i - 1]) >= module * 0.5f - 1;
				if (module == 0 || !quiet) {
					i += 2;
					continue;
				}
				const uint32_t width = runs[i] + runs[i + 1] + runs[i + 2] + runs[i + 3] + runs[i + 4];
				const float x = float(m_starts[i + 2]) + float(runs[i + 2]) / 2;
				Consider(x, float(y) + 0.5f, width);
				if (m_found.size() > m_limit)
					return std::nullopt;
				i += 4;
			}
		}
		return std::move(m_found);
	}

private:
	/// The row's runs, light first (perhaps of no pixels), and where each starts.
	void RowRuns(uint32_t y, std::vector<uint32_t>& runs)
	{
		runs.assign(1, 0);
		m_starts.assign(1, 0);
		bool dark = false;
		for (uint32_t x = 0;;) {
			const uint32_t change = m_black.NextChange(x, y, dark);
			runs.back() += change - x;
			if (change >= m_grey.width)
				break;
			dark = !dark;
			runs.push_back(0);
			m_starts.push_back(change);
			x = change;
		}
		if (dark) {
			runs.push_back(0);
			m_starts.push_back(m_grey.width);
		}
	}

	/// A hit along a row: a new candidate when the column through its middle shows the pattern too, and it lies
	/// inside none counted before. The column comes first: it costs a few times the row's width, where the
	/// comparison with every candidate before would grow with their number on hits that fail anyway.
	void Consider(float x, float y, uint32_t width)
	{
		++m_hits;
		const uint32_t column = std::min(uint32_t(x), m_grey.width - 1);
		const uint32_t row = uint32_t(y);
		if (!m_black(column, row))
			return;
		// As the detector: up to one and a half times the row's width each way, for skewed squares.
		const uint32_t range = width * 3 / 2;
		std::array<uint32_t, 3> up{}, down{};
		if (!WalkColumn(column, row, -1, range, up) || !WalkColumn(column, row, +1, range, down))
			return;
		const std::array<uint32_t, 5> runs{up[2], up[1], up[0] + down[0] - 1, down[1], down[2]};
		if (FinderModule(runs.data()) == 0)
			return;
		const uint32_t height = runs[0] + runs[1] + runs[2] + runs[3] + runs[4];
		if (std::max(width, height) > 5 * std::min(width, height))
			return;
		// The same one, as the detector judges: the hit lies within half its size of the middle.
		if (std::any_of(m_found.begin(), m_found.end(), [&](const Candidate& old) {
				const float dx = x - old.x, dy = y - old.y, reach = float(old.size) / 2;
				return dx * dx + dy * dy < reach * reach;
			}))
			return;
		const float middle = float(row + 1 - up[0]) + float(runs[2]) / 2;
		m_found.push_back({x, middle, (width + height) / 2});
	}

	/// The dark run through (column, row), the light run and the dark run beyond it, walking up (-1) or down
	/// (+1); false when the picture's edge or the range cuts one short.
	bool WalkColumn(uint32_t column, uint32_t row, int step, uint32_t range, std::array<uint32_t, 3>& lengths) const
	{
		int64_t y = row;
		uint32_t walked = 0;
		for (std::size_t part = 0; part < lengths.size(); ++part) {
			const bool dark = part != 1;
			while (y >= 0 && y < int64_t(m_grey.height) && m_black(column, uint32_t(y)) == dark) {
				if (++walked > range)
					return false;
				++lengths[part];
				y += step;
			}
			if (lengths[part] == 0 || ((y < 0 || y >= int64_t(m_grey.height)) && part + 1 < lengths.size()))
				return false;
		}
		return true;
	}

	GrayImage m_grey;
	Black m_black;
	std::size_t m_limit;
	std::vector<Candidate> m_found;
	std::vector<uint32_t> m_starts; ///< of the current row's runs
	uint64_t m_hits = 0;
};

template <typename Black>
FinderCensus Take(GrayImage grey, Black black, std::size_t limit)
{
	FinderCensus census;
	Census<Black> counting(grey, black, limit);
	std::optional<std::vector<Candidate>> found = counting.Count();
	census.rowHits = counting.hits();
	if (!found) {
		census.candidates = limit;
		census.overLimit = true;
		return census;
	}
	census.candidates = found->size();
	std::vector<uint32_t> sizes;
	for (const Candidate& candidate : *found)
		sizes.push_back(candidate.size);
	std::sort(sizes.begin(), sizes.end());
	// The detector's loops over sorted sizes: for each candidate, every pair of later ones up to twice its size.
	for (std::size_t i = 0; i < sizes.size(); ++i) {
		const auto end = std::upper_bound(sizes.begin() + std::ptrdiff_t(i), sizes.end(), 2 * sizes[i]);
		const uint64_t later = uint64_t(end - sizes.begin()) - i - 1;
		census.triples += later > 1 ? later * (later - 1) / 2 : 0;
	}
	return census;
}

} // namespace

FinderCensus CountFinderCandidates(GrayImage grey, CensusBinarisation binarisation, std::size_t limit)
{
	const std::shared_ptr<const ZXing::BitMatrix> matrix = MakeBlackMatrix(grey, binarisation);
	// Without contrast the library binarises nothing and finds nothing: no work.
	return matrix ? CountFinderCandidates(*matrix, limit) : FinderCensus{};
}

FinderCensus CountFinderCandidates(const ZXing::BitMatrix& matrix, std::size_t limit)
{
	if (matrix.width() <= 0 || matrix.height() <= 0)
		return {};
	const GrayImage size{nullptr, uint32_t(matrix.width()), uint32_t(matrix.height())};
	return Take(size, MatrixBlack{matrix}, limit);
}

bool QrSearchAffordable(const ZXing::BitMatrix* matrix)
{
	if (!matrix)
		return true;
	const FinderCensus census = CountFinderCandidates(*matrix, kMostFinderCandidates);
	return !census.overLimit && census.Work() <= kMostFinderTriples;
}

bool QrSearchAffordable(GrayImage grey, CensusBinarisation binarisation)
{
	return QrSearchAffordable(MakeBlackMatrix(grey, binarisation).get());
}

} // namespace vestrel
