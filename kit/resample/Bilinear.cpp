#include "Sampling.h"

#include "kit/BilinearRows.h"

#include "kit/PixelLoop.h"

#include <array>
#include <cstring>
#include <vector>

namespace vestrel::kit::resample {

SourceRows::SourceRows(const Picture& source) : m_source(source)
{
	if (source.bitsPerPixel() != 24)
		for (Slot& s : m_slots)
			s.bytes.resize(std::size_t{source.width()} * 3);
}

std::pair<const uint8_t*, const uint8_t*> SourceRows::Get(uint32_t a, uint32_t b)
{
	if (m_source.bitsPerPixel() == 24)
		return {m_source.storedRow(a), m_source.storedRow(b)};
	const uint8_t* first = Fetch(a, b);
	return {first, Fetch(b, a)};
}

// Expands row `y` into a slot that does not hold `keep`.
const uint8_t* SourceRows::Fetch(uint32_t y, uint32_t keep)
{
	for (const Slot& s : m_slots)
		if (s.row == y)
			return s.bytes.data();
	Slot& s = m_slots[0].row == keep ? m_slots[1] : m_slots[0];
	uint8_t* d = s.bytes.data();
	for (uint32_t x = 0; x < m_source.width(); ++x, d += 3) {
		const Rgb c = m_source.pixel(x, y);
		d[0] = c.blue;
		d[1] = c.green;
		d[2] = c.red;
	}
	s.row = y;
	return s.bytes.data();
}

uint8_t NearestIndexCache::operator()(uint8_t blue, uint8_t green, uint8_t red)
{
	const uint32_t key = (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
	const std::size_t slot = (key * 2654435761u) >> (32 - kBits);
	if (m_keys[slot] != key) {
		m_keys[slot] = key;
		m_values[slot] = m_picture.nearestIndex(Rgb{red, green, blue});
	}
	return m_values[slot];
}

/// The first step for every byte of a source row pair: c(x, iy) + (c(x, iy1) − c(x, iy)) × dy.
/// a and b of the formula are two entries of this row, so each is computed once per target row
/// instead of once per target pixel.
void BlendRows(const uint8_t* r0, const uint8_t* r1, float dy, std::size_t n, float* out)
{
	for (std::size_t i = 0; i < n; ++i)
		out[i] = r0[i] + (r1[i] - r0[i]) * dy;
}

std::vector<Column> ColumnsOf(uint32_t sourceWidth, uint32_t targetWidth, float sx)
{
	std::vector<Column> columns(targetWidth);
	for (uint32_t x = 0; x < targetWidth; ++x) {
		const Tap t = TapAt(x, sx, sourceWidth);
		columns[x] = {std::size_t{t.near} * 3, std::size_t{t.next} * 3, t.frac, t.near};
	}
	return columns;
}

void InterpolateColumns(const float* blended, const std::vector<Column>& columns, uint8_t* d)
{
	for (const Column& c : columns) {
		for (std::size_t k = 0; k < 3; ++k) {
			const float a = blended[c.near + k], b = blended[c.next + k];
			d[k] = uint8_t(a + (b - a) * c.dx);
		}
		d += 3;
	}
}

void ResampleBilinear(const Picture& source, Picture& target)
{
	const uint32_t tw = target.width(), th = target.height();
	const float sx = ScaleFactor(source.width(), tw), sy = ScaleFactor(source.height(), th);

	const std::vector<Column> columns = ColumnsOf(source.width(), tw, sx);

	SourceRows rows(source);
	const bool toPalette = target.hasPalette();
	std::vector<uint8_t> line(toPalette ? std::size_t{tw} * 3 : 0);
	NearestIndexCache nearest(target);
	std::vector<float> blended(std::size_t{source.width()} * 3);
	for (uint32_t y = 0; y < th; ++y) {
		const Tap row = TapAt(y, sy, source.height());
		const auto [r0, r1] = rows.Get(row.near, row.next);
		BlendRows(r0, r1, row.frac, blended.size(), blended.data());
		InterpolateColumns(blended.data(), columns, toPalette ? line.data() : target.storedRow(y));
		if (toPalette) {
			const uint8_t* p = line.data();
			for (uint32_t x = 0; x < tw; ++x, p += 3)
				target.setIndex(x, y, nearest(p[0], p[1], p[2]));
		}
		if (source.hasAlpha())
			for (uint32_t x = 0; x < tw; ++x)
				target.setAlpha(x, y, source.alpha(columns[x].nearPixel, row.near));
	}
}

} // namespace vestrel::kit::resample

namespace vestrel::kit {

namespace {

// Doubling puts every target pixel at a source position whose fractions are 0 or 0.5, so the float formula
// is exact and equals sums of two or four source bytes halved or quartered and truncated. `twice` is the
// row blend times two: 2 × r0 when the fraction is 0, r0 + r1 when it is 0.5.
VESTREL_PIXEL_LOOP void TwiceBlend(const uint8_t* __restrict r0, const uint8_t* __restrict r1, bool half, std::size_t n,
								   uint16_t* __restrict twice)
{
	if (half)
		for (std::size_t i = 0; i < n; ++i)
			twice[i] = uint16_t(r0[i] + r1[i]);
	else
		for (std::size_t i = 0; i < n; ++i)
			twice[i] = uint16_t(2 * r0[i]);
}

// Target column 2i reads source column i alone; 2i + 1 halfway between i and i + 1 (the last one twice).
template <int Channels>
VESTREL_PIXEL_LOOP void DoubleColumns(const uint16_t* __restrict twice, uint32_t width, uint8_t* __restrict out)
{
	constexpr int c = Channels;
	for (uint32_t i = 0; i + 1 < width; ++i)
		for (int k = 0; k < c; ++k) {
			const unsigned a = twice[c * i + k], b = twice[c * i + c + k];
			out[2 * c * i + k] = uint8_t(a >> 1);
			out[2 * c * i + c + k] = uint8_t((a + b) >> 2);
		}
	const uint32_t last = width - 1;
	for (int k = 0; k < c; ++k) {
		out[2 * c * last + k] = uint8_t(twice[c * last + k] >> 1);
		out[2 * c * last + c + k] = uint8_t(twice[c * last + k] >> 1);
	}
}

/// The bytes on source columns (twice halved) and between them (two neighbours' sum quartered), the last
/// pixel's in-between byte its own: two passes that vectorise, where the pixel-interleaved loop above does not.
VESTREL_PIXEL_LOOP void HalvesAndMids(const uint16_t* __restrict twice, std::size_t n, uint8_t* __restrict halves,
									  uint8_t* __restrict mids)
{
	for (std::size_t i = 0; i < n; ++i)
		halves[i] = uint8_t(twice[i] >> 1);
	for (std::size_t i = 0; i + 3 < n; ++i)
		mids[i] = uint8_t((twice[i] + twice[i + 3]) >> 2);
	for (std::size_t i = n >= 3 ? n - 3 : 0; i < n; ++i)
		mids[i] = halves[i];
}

/// DoubleColumns for colour rows, the fast way: HalvesAndMids, then each pixel's three bytes moved as four, the fourth
/// landing on the next pixel's first byte, which the next move writes.
void DoubleColourColumns(const uint16_t* twice, uint32_t width, uint8_t* halves, uint8_t* mids, uint8_t* out)
{
	const std::size_t n = std::size_t{width} * 3;
	HalvesAndMids(twice, n, halves, mids);
	std::size_t i = 0;
	for (; i + 1 < width; ++i) {
		uint32_t bytes;
		std::memcpy(&bytes, halves + 3 * i, 4);
		std::memcpy(out + 6 * i, &bytes, 4);
		std::memcpy(&bytes, mids + 3 * i, 4);
		std::memcpy(out + 6 * i + 3, &bytes, 4);
	}
	std::memcpy(out + 6 * i, halves + 3 * i, 3);
	std::memcpy(out + 6 * i + 3, mids + 3 * i, 3);
}

} // namespace

struct BilinearRows::State
{
	const Picture& source;
	uint32_t tw, th;
	float sx, sy;
	bool doubling;
	resample::SourceRows rows;
	std::vector<resample::Column> columns;
	std::vector<float> blended;
	std::vector<uint16_t> twice;
	std::vector<uint8_t> halves, mids; ///< of a doubled row, one byte per source byte
	Picture palette;                   // a 1 × 1 picture with the source's palette, for the nearest-entry search
	std::unique_ptr<resample::NearestIndexCache> nearest;
};

BilinearRows::BilinearRows(const Picture& source, uint32_t tw, uint32_t th)
	: m_state(new State{source,
						tw,
						th,
						resample::ScaleFactor(source.width(), tw),
						resample::ScaleFactor(source.height(), th),
						source.bitsPerPixel() == 24 && tw == 2 * source.width() && th == 2 * source.height(),
						resample::SourceRows(source),
						{},
						{},
						{},
						{},
						{},
						{},
						{}})
{
	State& s = *m_state;
	if (s.doubling) {
		s.twice.resize(std::size_t{source.width()} * 3);
		s.halves.resize(s.twice.size());
		s.mids.resize(s.twice.size());
		return;
	}
	s.columns = resample::ColumnsOf(source.width(), tw, s.sx);
	s.blended.resize(std::size_t{source.width()} * 3);
	if (source.hasPalette()) {
		s.palette = Picture::CreatePalette(1, 1, source.bitsPerPixel(), source.palette());
		s.nearest = std::make_unique<resample::NearestIndexCache>(s.palette);
	}
}

BilinearRows::~BilinearRows() = default;

void BilinearRows::Row(uint32_t y, uint8_t* bgr)
{
	State& s = *m_state;
	const resample::Tap row = resample::TapAt(y, s.sy, s.source.height());
	const auto [r0, r1] = s.rows.Get(row.near, row.next);
	if (s.doubling) {
		TwiceBlend(r0, r1, row.frac != 0, s.twice.size(), s.twice.data());
		DoubleColourColumns(s.twice.data(), s.source.width(), s.halves.data(), s.mids.data(), bgr);
		return;
	}
	resample::BlendRows(r0, r1, row.frac, s.blended.size(), s.blended.data());
	resample::InterpolateColumns(s.blended.data(), s.columns, bgr);
	if (s.nearest) {
		const auto& palette = s.palette.palette();
		for (uint32_t x = 0; x < s.tw; ++x, bgr += 3) {
			const Rgb c = palette[(*s.nearest)(bgr[0], bgr[1], bgr[2])];
			bgr[0] = c.blue;
			bgr[1] = c.green;
			bgr[2] = c.red;
		}
	}
}

void BilinearRows::TopDownRow(uint32_t t, uint8_t* bgr)
{
	Row(m_state->th - 1 - t, bgr);
}

bool IsGreyRamp(const Picture& picture)
{
	if (picture.bitsPerPixel() != 8 || picture.palette().size() != 256)
		return false;
	for (int i = 0; i < 256; ++i) {
		const Rgb& c = picture.palette()[std::size_t(i)];
		if (c.red != i || c.green != i || c.blue != i)
			return false;
	}
	return true;
}

void DoubleGreyPlane(const Picture& source, uint8_t* plane)
{
	const uint32_t width = source.width(), height = source.height();
	const std::size_t targetWidth = std::size_t{width} * 2;
	const float sy = resample::ScaleFactor(height, 2 * height);
	std::vector<uint16_t> twice(width);
	for (uint32_t y = 0; y < 2 * height; ++y) {
		const resample::Tap row = resample::TapAt(y, sy, height);
		TwiceBlend(source.storedRow(row.near), source.storedRow(row.next), row.frac != 0, width, twice.data());
		DoubleColumns<1>(twice.data(), width, plane + (2 * std::size_t{height} - 1 - y) * targetWidth);
	}
}

void ShrinkDoubledPlane(uint8_t* plane, uint32_t sourceWidth, uint32_t sourceHeight)
{
	// Stored row 2s lies on source row s; counted from the top, doubled row 2t + 1 lies on source row t.
	// Each row is written no later than it is read, so the plane shrinks in place.
	const std::size_t doubledWidth = std::size_t{sourceWidth} * 2;
	for (uint32_t t = 0; t < sourceHeight; ++t) {
		const uint8_t* from = plane + (2 * std::size_t{t} + 1) * doubledWidth;
		uint8_t* to = plane + std::size_t{t} * sourceWidth;
		for (uint32_t i = 0; i < sourceWidth; ++i)
			to[i] = from[2 * std::size_t{i}];
	}
}

} // namespace vestrel::kit
