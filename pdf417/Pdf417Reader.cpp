#include "pdf417/Pdf417Reader.h"

#include "pdf417/RowScan.h"
#include "pdf417/SecondPass.h"

#include <algorithm>

namespace vestrel::pdf417 {

namespace {

/// Cuts the text where the declared character set changes; empty runs are left out.
std::vector<TextSegment> SplitByEci(const std::string& text, const std::vector<EciChange>& changes)
{
	std::vector<TextSegment> segments;
	int eci = -1;
	std::size_t from = 0;
	auto flush = [&](std::size_t to) {
		to = std::min(to, text.size());
		if (to <= from)
			return;
		if (!segments.empty() && segments.back().eci == eci)
			segments.back().bytes.append(text, from, to - from);
		else
			segments.push_back({eci, text.substr(from, to - from)});
		from = to;
	};
	for (const EciChange& change : changes) {
		flush(change.offset);
		eci = change.eci;
	}
	flush(text.size());
	return segments;
}

} // namespace

static_assert(kImageBlack == kBlack);

std::string CPdf417Reader::decode(const ZXing::BitMatrix& matrix)
{
	m_data.ImportBitmap(matrix);
	return decodeImage();
}

std::string CPdf417Reader::decode(std::unique_ptr<unsigned char[]> image, int width, int height)
{
	m_data.AdoptImage(std::move(image), width, height);
	return decodeImage();
}

std::string CPdf417Reader::decodeImage()
{
	std::string result;
	const bool located = m_data.FindSymbol();
	if (located) {
		// The corners are reported as soon as the symbol is located, readable or not.
		const Region& symbol = m_data.m_symbol;
		for (const Point& corner : {symbol.pt1, symbol.pt2, symbol.pt3, symbol.pt4})
			m_points.emplace_back(static_cast<double>(corner.x), static_cast<double>(corner.y));
	}

	// Text comes only from a stream that error correction verified; when the rows found by the first
	// reading cannot be verified, the second reading tries
	// the blobs that carry a start pattern.
	const bool read = located && m_data.ReadCodewords();
	bool verified = read && m_data.VerifyCodewords();
	if (!verified) {
		std::vector<ZXing::PointF> corners;
		if (std::optional<VerifiedStream> stream = ReadSecondPass(m_data, corners)) {
			m_data.LoadStream(*stream);
			verified = true;
			if (!located)
				m_points = std::move(corners);
		}
	}
	if (!verified || !m_data.DecodeText()) {
		m_refused = read || verified;
		return result;
	}
	const std::vector<char>& text = m_data.m_pszText;
	result.assign(text.begin(), std::find(text.begin(), text.end(), '\0'));
	m_segments = SplitByEci(result, m_data.m_eciChanges);
	m_macro = m_data.m_macro;
	return result;
}

} // namespace vestrel::pdf417
