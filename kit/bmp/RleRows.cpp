#include "Decoders.h"

#include "kit/StoredData.h"

#include <algorithm>

namespace vestrel::kit::bmp {

namespace {

// RLE can describe a large picture in a few bytes (end of bitmap, deltas). Pictures up to this
// size are always accepted; larger ones need the data that real files have for them (Packing::RunLength),
// so a tiny lying file cannot make the reader allocate hundreds of megabytes.
constexpr std::size_t kRleFreeBytes = std::size_t{16} << 20;

bool PlausibleSize(const Layout& layout, std::size_t dataBytes)
{
	const std::size_t row = StoredRowBytes(layout.width, layout.bitCount);
	if (row > kMaxPixelBytes / layout.height)
		return false;
	const std::size_t total = row * layout.height;
	return total <= kRleFreeBytes || CanHold(dataBytes, total, Packing::RunLength);
}

/// Walks the RLE stream, writing indices into the picture; stops quietly at the end of the data,
/// at the end of the bitmap or when a row or delta leaves the picture.
class RleDecoder
{
public:
	RleDecoder(const Layout& layout, std::span<const uint8_t> data, Picture& picture)
		: m_layout(layout), m_data(data), m_picture(picture), m_four(layout.encoding == Encoding::Rle4)
	{
	}

	void Run()
	{
		while (m_pos + 2 <= m_data.size()) {
			const uint8_t count = m_data[m_pos];
			const uint8_t value = m_data[m_pos + 1];
			m_pos += 2;
			if (count > 0) {
				for (unsigned i = 0; i < count; ++i)
					Put(m_four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
				continue;
			}
			switch (value) {
			case 0: // end of line
				m_x = 0;
				if (++m_y >= m_layout.height)
					return;
				break;
			case 1: // end of bitmap
				return;
			case 2: // delta
				if (m_pos + 2 > m_data.size())
					return;
				m_x += m_data[m_pos];
				m_y += m_data[m_pos + 1];
				m_pos += 2;
				if (m_y >= m_layout.height)
					return;
				break;
			default:
				if (!Absolute(value))
					return;
				break;
			}
		}
	}

private:
	// A literal run of `count` indices, padded to a 16-bit boundary; false when the data end inside it.
	bool Absolute(unsigned count)
	{
		const std::size_t bytes = m_four ? (count + 1) / 2 : count;
		const std::size_t available = m_data.size() - m_pos;
		for (unsigned i = 0; i < count; ++i) {
			const std::size_t at = m_four ? i / 2 : i;
			if (at >= available)
				return false;
			const uint8_t b = m_data[m_pos + at];
			Put(m_four ? ((i & 1) ? b & 0x0F : b >> 4) : b);
		}
		m_pos += std::min(available, (bytes + 1) & ~std::size_t{1});
		return true;
	}

	// Pixels beyond the row's end are dropped, not wrapped onto the next row.
	void Put(uint8_t index)
	{
		if (m_x < m_layout.width)
			m_picture.setIndex(uint32_t(m_x), StoredRowFor(m_layout, uint32_t(m_y)), index);
		++m_x;
	}

	const Layout& m_layout;
	std::span<const uint8_t> m_data;
	Picture& m_picture;
	const bool m_four;
	std::size_t m_pos = 0;
	uint64_t m_x = 0;
	uint64_t m_y = 0;
};

} // namespace

Picture DecodeRle(const Layout& layout, std::span<const uint8_t> file)
{
	const std::span<const uint8_t> data = file.subspan(layout.pixelOffset);
	if (!PlausibleSize(layout, data.size()))
		return {};
	Picture picture = Picture::CreatePalette(layout.width, layout.height, layout.bitCount, layout.palette);
	if (picture.empty())
		return {};
	RleDecoder(layout, data, picture).Run();
	return picture;
}

} // namespace vestrel::kit::bmp
