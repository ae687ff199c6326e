#pragma once
// Where a target pixel falls in the source: the scale factors and per-axis taps both modes share.

#include "kit/Picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace vestrel::kit::resample {

/// Source size ÷ target size in single precision, as every scale of the still procedure uses.
inline float ScaleFactor(uint32_t source, uint32_t target)
{
	return float(source) / float(target);
}

/// The source positions that one target column or row reads.
struct Tap
{
	uint32_t near = 0; ///< position truncated
	uint32_t next = 0; ///< the following position, kept inside the source
	float frac = 0;    ///< position minus `near`
};

/// Tap of target coordinate `t`. The position t × scale can round up to the source size for
/// very large pictures; it is kept on the last pixel then.
inline Tap TapAt(uint32_t t, float scale, uint32_t sourceSize)
{
	const float position = float(t) * scale;
	const uint32_t near = uint32_t(std::min<uint64_t>(uint64_t(position), sourceSize - 1));
	return {near, std::min(near + 1, sourceSize - 1), position - float(near)};
}

/// Source rows as B, G, R bytes: 24-bit rows are used in place, palette rows are expanded once
/// and kept while consecutive target rows read them.
class SourceRows
{
public:
	explicit SourceRows(const Picture& source);
	/// Rows `a` and `b` (which may be the same row).
	std::pair<const uint8_t*, const uint8_t*> Get(uint32_t a, uint32_t b);

private:
	struct Slot
	{
		std::vector<uint8_t> bytes;
		int64_t row = -1;
	};
	const uint8_t* Fetch(uint32_t y, uint32_t keep);

	const Picture& m_source;
	std::array<Slot, 2> m_slots;
};

/// Memo of `Picture::nearestIndex`: interpolated palette pictures repeat few colours, and the
/// full palette search per pixel would dominate.
class NearestIndexCache
{
public:
	explicit NearestIndexCache(const Picture& picture) : m_picture(picture) { m_keys.fill(kNone); }
	uint8_t operator()(uint8_t blue, uint8_t green, uint8_t red);

private:
	static constexpr int kBits = 12;
	static constexpr uint32_t kNone = 0xFFFFFFFF;
	const Picture& m_picture;
	std::array<uint32_t, std::size_t{1} << kBits> m_keys;
	std::array<uint8_t, std::size_t{1} << kBits> m_values{};
};

/// The source bytes one target column of a bilinear row reads.
struct Column
{
	std::size_t near, next; ///< byte offsets in a B, G, R row
	float dx;
	uint32_t nearPixel;
};
std::vector<Column> ColumnsOf(uint32_t sourceWidth, uint32_t targetWidth, float sx);

/// The first step for every byte of a source row pair: c(x, iy) + (c(x, iy1) − c(x, iy)) × dy.
void BlendRows(const uint8_t* r0, const uint8_t* r1, float dy, std::size_t n, float* out);
/// The second step: a + (b − a) × dx per target column, truncated to bytes.
void InterpolateColumns(const float* blended, const std::vector<Column>& columns, uint8_t* bgr);

/// Fills `target` from `source` by bilinear interpolation; both have their final sizes and formats.
void ResampleBilinear(const Picture& source, Picture& target);
/// Fills `target` from `source` by nearest pixel.
void ResampleNearest(const Picture& source, Picture& target);

} // namespace vestrel::kit::resample
