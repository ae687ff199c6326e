#include "Sampling.h"

#include <array>
#include <cstring>
#include <vector>

namespace kit::resample {

namespace {

/// Source rows as B, G, R bytes: 24-bit rows are used in place, palette rows are expanded once
/// and kept while consecutive target rows read them.
class SourceRows
{
public:
	explicit SourceRows(const Picture& source) : m_source(source)
	{
		if (source.bitsPerPixel() != 24)
			for (Slot& s : m_slots)
				s.bytes.resize(std::size_t{source.width()} * 3);
	}

	/// Rows `a` and `b` (which may be the same row).
	std::pair<const uint8_t*, const uint8_t*> Get(uint32_t a, uint32_t b)
	{
		if (m_source.bitsPerPixel() == 24)
			return {m_source.storedRow(a), m_source.storedRow(b)};
		const uint8_t* first = Fetch(a, b);
		return {first, Fetch(b, a)};
	}

private:
	struct Slot
	{
		std::vector<uint8_t> bytes;
		int64_t row = -1;
	};

	// Expands row `y` into a slot that does not hold `keep`.
	const uint8_t* Fetch(uint32_t y, uint32_t keep)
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

	const Picture& m_source;
	std::array<Slot, 2> m_slots;
};

/// Memo of `Picture::nearestIndex`: interpolated palette pictures repeat few colours, and the
/// full palette search per pixel would dominate.
class NearestIndexCache
{
public:
	explicit NearestIndexCache(const Picture& picture) : m_picture(picture) { m_keys.fill(kNone); }

	uint8_t operator()(uint8_t blue, uint8_t green, uint8_t red)
	{
		const uint32_t key = (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
		const std::size_t slot = (key * 2654435761u) >> (32 - kBits);
		if (m_keys[slot] != key) {
			m_keys[slot] = key;
			m_values[slot] = m_picture.nearestIndex(Rgb{red, green, blue});
		}
		return m_values[slot];
	}

private:
	static constexpr int kBits = 12;
	static constexpr uint32_t kNone = 0xFFFFFFFF;
	const Picture& m_picture;
	std::array<uint32_t, std::size_t{1} << kBits> m_keys;
	std::array<uint8_t, std::size_t{1} << kBits> m_values{};
};

/// The first step for every byte of a source row pair: c(x, iy) + (c(x, iy1) − c(x, iy)) × dy.
/// a and b of the formula are two entries of this row, so each is computed once per target row
/// instead of once per target pixel.
void BlendRows(const uint8_t* r0, const uint8_t* r1, float dy, std::size_t n, float* out)
{
	for (std::size_t i = 0; i < n; ++i)
		out[i] = r0[i] + (r1[i] - r0[i]) * dy;
}

} // namespace

void ResampleBilinear(const Picture& source, Picture& target)
{
	const uint32_t tw = target.width(), th = target.height();
	const float sx = ScaleFactor(source.width(), tw), sy = ScaleFactor(source.height(), th);

	struct Column
	{
		std::size_t near, next; // byte offsets in a B, G, R row
		float dx;
		uint32_t nearPixel;
	};
	std::vector<Column> columns(tw);
	for (uint32_t x = 0; x < tw; ++x) {
		const Tap t = TapAt(x, sx, source.width());
		columns[x] = {std::size_t{t.near} * 3, std::size_t{t.next} * 3, t.frac, t.near};
	}

	SourceRows rows(source);
	const bool toPalette = target.hasPalette();
	std::vector<uint8_t> line(toPalette ? std::size_t{tw} * 3 : 0);
	NearestIndexCache nearest(target);
	std::vector<float> blended(std::size_t{source.width()} * 3);
	for (uint32_t y = 0; y < th; ++y) {
		const Tap row = TapAt(y, sy, source.height());
		const auto [r0, r1] = rows.Get(row.near, row.next);
		BlendRows(r0, r1, row.frac, blended.size(), blended.data());
		uint8_t* d = toPalette ? line.data() : target.storedRow(y);
		for (const Column& c : columns) {
			for (std::size_t k = 0; k < 3; ++k) {
				const float a = blended[c.near + k], b = blended[c.next + k];
				d[k] = uint8_t(a + (b - a) * c.dx);
			}
			d += 3;
		}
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

} // namespace kit::resample
