#include "Luminance.h"

#include <array>
#include <cassert>

namespace vestrel {

namespace {

using GreyTable = std::array<uint8_t, 256>;

// Indices beyond the palette read as black, as the picture's own pixel() does.
GreyTable PaletteGrey(const kit::Picture& picture)
{
	GreyTable grey{};
	const auto& palette = picture.palette();
	for (std::size_t i = 0; i < palette.size() && i < grey.size(); ++i)
		grey[i] = GrayFromRgb(palette[i].red, palette[i].green, palette[i].blue);
	return grey;
}

void FillRow24(const uint8_t* bgr, uint8_t* out, uint32_t width)
{
	for (uint32_t x = 0; x < width; ++x, bgr += 3)
		out[x] = GrayFromRgb(bgr[2], bgr[1], bgr[0]);
}

void FillRow8(const uint8_t* indices, uint8_t* out, uint32_t width, const GreyTable& grey)
{
	for (uint32_t x = 0; x < width; ++x)
		out[x] = grey[indices[x]];
}

void FillRow4(const uint8_t* packed, uint8_t* out, uint32_t width, const GreyTable& grey)
{
	uint32_t x = 0;
	for (; x + 1 < width; x += 2, ++packed) {
		out[x] = grey[*packed >> 4];
		out[x + 1] = grey[*packed & 0x0F];
	}
	if (x < width)
		out[x] = grey[*packed >> 4];
}

void FillRow1(const uint8_t* packed, uint8_t* out, uint32_t width, const GreyTable& grey)
{
	const uint8_t zero = grey[0];
	const uint8_t one = grey[1];
	uint32_t x = 0;
	for (; x + 8 <= width; x += 8, ++packed)
		for (int bit = 0; bit < 8; ++bit)
			out[x + bit] = ((*packed >> (7 - bit)) & 1) ? one : zero;
	for (int bit = 0; x < width; ++x, ++bit)
		out[x] = ((*packed >> (7 - bit)) & 1) ? one : zero;
}

} // namespace

void FillGray(const kit::Picture& picture, std::span<uint8_t> out)
{
	const uint32_t width = picture.width();
	const uint32_t height = picture.height();
	if (picture.empty() || height == 0)
		return;
	assert(out.size() == std::size_t{width} * height);
	const int bpp = picture.bitsPerPixel();
	const GreyTable grey = bpp <= 8 ? PaletteGrey(picture) : GreyTable{};
	for (uint32_t y = 0; y < height; ++y) {
		const uint8_t* row = picture.storedRow(y);
		uint8_t* dest = out.data() + std::size_t{y} * width;
		switch (bpp) {
		case 24: FillRow24(row, dest, width); break;
		case 8: FillRow8(row, dest, width, grey); break;
		case 4: FillRow4(row, dest, width, grey); break;
		case 1: FillRow1(row, dest, width, grey); break;
		default:
			for (uint32_t x = 0; x < width; ++x) {
				const kit::Rgb c = picture.pixel(x, y);
				dest[x] = GrayFromRgb(c.red, c.green, c.blue);
			}
			break;
		}
	}
}

std::vector<uint8_t> BuildGrayBuffer(const kit::Picture& picture)
{
	if (picture.empty() || picture.height() == 0)
		return {};
	std::vector<uint8_t> grey(std::size_t{picture.width()} * picture.height());
	FillGray(picture, grey);
	return grey;
}

} // namespace vestrel
