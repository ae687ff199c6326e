#include "PictureDigest.h"

#include <cstdio>

namespace testing_support {

namespace {

/// FNV-1a, 64 bits: enough to tell any two pictures of the table apart.
class Hash
{
public:
	void Add(const uint8_t* bytes, std::size_t size)
	{
		for (std::size_t i = 0; i < size; ++i)
			m_value = (m_value ^ bytes[i]) * 0x100000001b3ull;
	}
	void Add(uint64_t v)
	{
		for (int i = 0; i < 8; ++i) {
			const uint8_t b = uint8_t(v >> (8 * i));
			Add(&b, 1);
		}
	}
	uint64_t value() const { return m_value; }

private:
	uint64_t m_value = 0xcbf29ce484222325ull;
};

// The picture as painted: size, format, palette, the pixels of every stored row (not the padding) and alpha.
} // namespace

std::string PictureDigest(const vestrel::kit::Picture& picture)
{
	if (picture.empty())
		return "empty";
	Hash h;
	h.Add(picture.width());
	h.Add(picture.height());
	h.Add(uint64_t(picture.bitsPerPixel()));
	for (const vestrel::kit::Rgb& c : picture.palette()) {
		const uint8_t rgb[3] = {c.red, c.green, c.blue};
		h.Add(rgb, 3);
	}
	const std::size_t used = (std::size_t{picture.width()} * unsigned(picture.bitsPerPixel()) + 7) / 8;
	for (uint32_t y = 0; y < picture.height(); ++y) {
		const uint8_t* row = picture.storedRow(y);
		if (picture.bitsPerPixel() == 1 || picture.bitsPerPixel() == 4) {
			// The bits of a last partial byte beyond the width are not pixels.
			h.Add(row, used - 1);
			const unsigned bits = (picture.width() * unsigned(picture.bitsPerPixel())) % 8;
			const uint8_t last = bits ? uint8_t(row[used - 1] & (0xFF << (8 - bits))) : row[used - 1];
			h.Add(&last, 1);
		} else {
			h.Add(row, used);
		}
	}
	if (picture.hasAlpha())
		for (uint32_t y = 0; y < picture.height(); ++y)
			for (uint32_t x = 0; x < picture.width(); ++x)
				h.Add(uint64_t(picture.alpha(x, y)));
	char out[40];
	std::snprintf(out, sizeof out, "%ux%u/%d/%016llx", picture.width(), picture.height(), picture.bitsPerPixel(),
				  static_cast<unsigned long long>(h.value()));
	return out;
}

} // namespace testing_support
