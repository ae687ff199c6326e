/*
 * Turns a picture's stored pixels into one grey byte each, rows packed top to bottom without
 * padding. FillGray picks a row filler by bit depth, and ForEachRow runs it over the view's rows.
 * True-colour rows go through an AVX2 step where the processor has it, then a plain loop. Palette
 * rows go through lookup tables built once per picture, before the first row, so that no pixel
 * repeats the colour arithmetic.
 */
#include "Luminance.h"

#include "GrayRowsAvx2.h"
#include "PixelLoop.h"

#include <array>
#include <cassert>
#include <cstring>

namespace vestrel {

namespace {

using GrayTable = std::array<uint8_t, 256>;

// Indices beyond the palette read as black, as the picture's own pixel() does.
GrayTable PaletteGray(std::span<const kit::Rgb> palette)
{
	// Zeroed first, so entries the palette does not fill stay black; palette entries past 256 are
	// ignored.
	GrayTable grey{};
	for (std::size_t i = 0; i < palette.size() && i < grey.size(); ++i)
		grey[i] = GrayFromRgb(palette[i].red, palette[i].green, palette[i].blue);
	return grey;
}

VESTREL_PIXEL_LOOP void FillRow24Loop(const uint8_t* __restrict bgr, uint8_t* __restrict out, uint32_t width)
{
	for (uint32_t x = 0; x < width; ++x, bgr += 3)
		out[x] = GrayFromRgb(bgr[2], bgr[1], bgr[0]);
}

VESTREL_PIXEL_LOOP void FillRow32Loop(const uint8_t* __restrict bgrx, uint8_t* __restrict out, uint32_t width)
{
	for (uint32_t x = 0; x < width; ++x, bgrx += 4)
		out[x] = GrayFromRgb(bgrx[2], bgrx[1], bgrx[0]);
}

// The compiler's own vectorisation of the loops above spends most of its time rearranging bytes; the
// hand-written steps take the bulk of a row, the loops its end.
void FillRow24(const uint8_t* bgr, uint8_t* out, uint32_t width)
{
	// The count of pixels already written, 0 without AVX2; the loop resumes at that pixel, three
	// bytes of source for each.
	const uint32_t done = HasAvx2() ? GrayRow24Avx2(bgr, out, width) : 0;
	FillRow24Loop(bgr + std::size_t{done} * 3, out + done, width - done);
}

void FillRow32(const uint8_t* bgrx, uint8_t* out, uint32_t width)
{
	const uint32_t done = HasAvx2() ? GrayRow32Avx2(bgrx, out, width) : 0;
	FillRow32Loop(bgrx + std::size_t{done} * 4, out + done, width - done);
}

void FillRow8(const uint8_t* indices, uint8_t* out, uint32_t width, const GrayTable& grey)
{
	for (uint32_t x = 0; x < width; ++x)
		out[x] = grey[indices[x]];
}

// Packed rows go through a table from each stored byte to the grey bytes of all its pixels.
template <int PixelsPerByte>
using PackedTable = std::array<std::array<uint8_t, PixelsPerByte>, 256>;

template <int PixelsPerByte>
PackedTable<PixelsPerByte> MakePackedTable(const GrayTable& grey)
{
	constexpr int bits = 8 / PixelsPerByte;
	constexpr int mask = (1 << bits) - 1;
	PackedTable<PixelsPerByte> table;
	// The leftmost pixel sits in the highest bits: with two pixels per byte, 0xA3 gives grey[10]
	// and then grey[3].
	for (std::size_t b = 0; b < table.size(); ++b)
		for (int i = 0; i < PixelsPerByte; ++i)
			table[b][std::size_t(i)] = grey[(b >> (8 - bits * (i + 1))) & mask];
	return table;
}

template <int PixelsPerByte>
void FillPackedRow(const uint8_t* packed, uint8_t* out, uint32_t width, const PackedTable<PixelsPerByte>& table)
{
	const uint32_t whole = width / PixelsPerByte;
	for (uint32_t i = 0; i < whole; ++i)
		std::memcpy(out + PixelsPerByte * i, table[packed[i]].data(), PixelsPerByte);
	// Copies only the pixels the row still has: 13 pixels at eight per byte are one whole byte and
	// 5 greys of the next. A full copy would run into the following row, or past the buffer on the
	// last one.
	if (const uint32_t rest = width % PixelsPerByte)
		std::memcpy(out + PixelsPerByte * whole, table[packed[whole]].data(), rest);
}

template <typename RowFill>
void ForEachRow(const kit::PixelView& view, std::span<uint8_t> out, RowFill fill)
{
	for (uint32_t y = 0; y < view.height; ++y)
		fill(view.row(y), out.data() + std::size_t{y} * view.width, view.width);
}

} // namespace

void FillGray(const kit::PixelView& view, std::span<uint8_t> out)
{
	if (view.empty())
		return;
	// The caller sizes the buffer exactly, one byte per pixel; the row fillers do not check it.
	assert(out.size() == std::size_t{view.width} * view.height);
	switch (view.bitsPerPixel) {
	case 24:
		ForEachRow(view, out, FillRow24);
		return;
	case 32:
		ForEachRow(view, out, FillRow32);
		return;
	case 8: {
		const GrayTable grey = PaletteGray(view.palette);
		ForEachRow(view, out,
				   [&](const uint8_t* row, uint8_t* dest, uint32_t width) { FillRow8(row, dest, width, grey); });
		return;
	}
	case 4: {
		const auto table = MakePackedTable<2>(PaletteGray(view.palette));
		ForEachRow(view, out, [&](const uint8_t* row, uint8_t* dest, uint32_t width) {
			FillPackedRow<2>(row, dest, width, table);
		});
		return;
	}
	case 1: {
		const auto table = MakePackedTable<8>(PaletteGray(view.palette));
		ForEachRow(view, out, [&](const uint8_t* row, uint8_t* dest, uint32_t width) {
			FillPackedRow<8>(row, dest, width, table);
		});
		return;
	}
	// Other depths leave the output as it was, so a buffer from BuildGrayBuffer stays all zero.
	default:
		return;
	}
}

void FillGrayRow24(const uint8_t* bgr, uint8_t* out, uint32_t width)
{
	FillRow24(bgr, out, width);
}

void FillGray(const kit::Picture& picture, std::span<uint8_t> out)
{
	FillGray(kit::StoredView(picture), out);
}

std::vector<uint8_t> BuildGrayBuffer(const kit::Picture& picture)
{
	if (picture.empty() || picture.height() == 0)
		return {};
	// Widened before multiplying, so that the product is not limited to 32 bits where size_t is
	// larger.
	std::vector<uint8_t> grey(std::size_t{picture.width()} * picture.height());
	FillGray(picture, grey);
	return grey;
}

} // namespace vestrel
