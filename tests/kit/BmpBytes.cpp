/*
 * Builds bitmap files in memory and rewrites existing ones by patching header fields at fixed
 * offsets. Field access goes through at(), so an offset past the end throws instead of touching
 * other memory. The rewriters leave their input alone and return a new buffer. Those that move
 * pixels first ask RowsOf where the rows lie, and it throws on compressed input.
 */
#include "BmpBytes.h"

#include <algorithm>
#include <stdexcept>

namespace kit_test {

uint32_t Get32(const Bytes& b, std::size_t at)
{
	// The top byte is widened first: as a promoted int, 0x80 << 24 would not fit.
	return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (uint32_t(b.at(at + 3)) << 24);
}

uint16_t Get16(const Bytes& b, std::size_t at)
{
	return uint16_t(b.at(at) | (b.at(at + 1) << 8));
}

void Put32(Bytes& b, std::size_t at, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		b.at(at + std::size_t(i)) = uint8_t(v >> (8 * i));
}

void Put16(Bytes& b, std::size_t at, uint16_t v)
{
	b.at(at) = uint8_t(v);
	b.at(at + 1) = uint8_t(v >> 8);
}

Bytes BuildBmp(const BmpParts& p)
{
	const std::size_t tableBytes = p.masks.size() * 4 + p.palette.size() * 4;
	Bytes b(14 + 40 + tableBytes);
	b[0] = 'B';
	b[1] = 'M';
	// Only headers, masks and palette are in the buffer yet, so its size is the pixel offset: 54
	// without tables, 1078 with 256 colours.
	Put32(b, kPixelOffsetAt, uint32_t(b.size()));
	Put32(b, kHeaderSizeAt, 40);
	Put32(b, kWidthAt, uint32_t(p.width));
	Put32(b, kHeightAt, uint32_t(p.height));
	Put16(b, 26, 1);
	Put16(b, kBitCountAt, p.bitCount);
	Put32(b, kCompressionAt, p.compression);
	Put32(b, 34, uint32_t(p.pixels.size()));
	Put32(b, kColorsUsedAt, p.colorsUsed);
	std::size_t at = 54;
	for (uint32_t m : p.masks) {
		Put32(b, at, m);
		at += 4;
	}
	for (const vestrel::kit::Rgb& c : p.palette) {
		b[at++] = c.blue;
		b[at++] = c.green;
		b[at++] = c.red;
		b[at++] = 0;
	}
	b.insert(b.end(), p.pixels.begin(), p.pixels.end());
	Put32(b, kFileSizeAt, uint32_t(b.size()));
	return b;
}

Bytes ResizeInfoHeader(const Bytes& file, uint32_t newSize, int trailingMasks)
{
	const uint32_t oldSize = Get32(file, kHeaderSizeAt);
	Bytes header(newSize);
	std::copy_n(file.begin() + 14, std::min(oldSize, newSize), header.begin());
	// Replaces the old size copied along with the header. Masks appended below are not counted in
	// it.
	Put32(header, 0, newSize);
	for (int i = 0; i < trailingMasks; ++i) {
		const uint32_t mask = Get32(file, kMasksAt + 4 * std::size_t(i));
		for (int k = 0; k < 4; ++k)
			header.push_back(uint8_t(mask >> (8 * k)));
	}
	Bytes out(file.begin(), file.begin() + 14);
	out.insert(out.end(), header.begin(), header.end());
	out.insert(out.end(), file.begin() + 14 + oldSize, file.end());
	// Signed, because a header may shrink: 124 bytes cut to 40 plus three masks gives 52, a shift
	// of -72, and pixel offset 138 becomes 66.
	const int64_t shift = int64_t(header.size()) - int64_t(oldSize);
	Put32(out, kPixelOffsetAt, uint32_t(int64_t(Get32(file, kPixelOffsetAt)) + shift));
	Put32(out, kFileSizeAt, uint32_t(out.size()));
	return out;
}

Bytes StripFileHeader(const Bytes& file)
{
	return Bytes(file.begin() + 14, file.end());
}

namespace {

struct Rows
{
	std::size_t offset, stride;
	uint32_t width, height;
	int bitCount;
};

Rows RowsOf(const Bytes& file)
{
	Rows r;
	r.offset = Get32(file, kPixelOffsetAt);
	r.width = Get32(file, kWidthAt);
	r.height = Get32(file, kHeightAt);
	r.bitCount = Get16(file, kBitCountAt);
	r.stride = vestrel::kit::StoredRowBytes(r.width, r.bitCount);
	if (Get32(file, kCompressionAt) != 0 && Get32(file, kCompressionAt) != 3)
		throw std::invalid_argument("compressed file");
	return r;
}

// Encoded runs for repeats of three or more, absolute runs (at least three) for the rest.
void EncodeRow(const std::vector<uint8_t>& row, bool four, Bytes& out)
{
	std::size_t x = 0;
	while (x < row.size()) {
		std::size_t run = 1;
		while (x + run < row.size() && row[x + run] == row[x] && run < 255)
			++run;
		// One or two leftover pixels also go out as encoded runs, because absolute counts below
		// three are escape codes. Example: 5 5 5 5 1 2 3 becomes 04 05, then 00 03 01 02 03 and a
		// padding 00.
		if (run >= 3 || row.size() - x < 3) {
			out.push_back(uint8_t(run));
			out.push_back(four ? uint8_t(row[x] << 4 | row[x]) : row[x]);
			x += run;
			continue;
		}
		std::size_t n = 0;
		while (x + n < row.size() && n < 255) {
			// Stops before three equal pixels, which the next pass stores as an encoded run. The
			// first pixel never stops it, as run was below three, so x always advances.
			if (x + n + 2 < row.size() && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2])
				break;
			++n;
		}
		if (n < 3) {
			for (std::size_t i = 0; i < n; ++i) {
				out.push_back(1);
				out.push_back(four ? uint8_t(row[x + i] << 4) : row[x + i]);
			}
			x += n;
			continue;
		}
		out.push_back(0);
		out.push_back(uint8_t(n));
		std::size_t bytes = 0;
		for (std::size_t i = 0; i < n; ++i) {
			if (!four) {
				out.push_back(row[x + i]);
				++bytes;
			} else if (i % 2 == 0) {
				out.push_back(uint8_t(row[x + i] << 4));
				++bytes;
			} else {
				out.back() |= row[x + i];
			}
		}
		// Absolute data must fill an even number of bytes: five 4-bit pixels take three, plus one
		// zero.
		if (bytes % 2)
			out.push_back(0);
		x += n;
	}
}

} // namespace

Bytes MakeTopDown(const Bytes& file)
{
	const Rows r = RowsOf(file);
	Bytes out = file;
	// Reads from the input and writes to the copy, so no row is overwritten before it is moved.
	for (uint32_t y = 0; y < r.height; ++y)
		std::copy_n(file.begin() + std::ptrdiff_t(r.offset + y * r.stride), r.stride,
					out.begin() + std::ptrdiff_t(r.offset + (r.height - 1 - y) * r.stride));
	Put32(out, kHeightAt, uint32_t(-int32_t(r.height)));
	return out;
}

Bytes CompressRle(const Bytes& file)
{
	const Rows r = RowsOf(file);
	const bool four = r.bitCount == 4;
	Bytes data;
	for (uint32_t y = 0; y < r.height; ++y) {
		std::vector<uint8_t> row(r.width);
		const uint8_t* s = file.data() + r.offset + y * r.stride;
		for (uint32_t x = 0; x < r.width; ++x)
			row[x] = four ? ((x & 1) ? s[x / 2] & 0x0F : s[x / 2] >> 4) : s[x];
		EncodeRow(row, four, data);
		data.push_back(0);
		data.push_back(y + 1 == r.height ? 1 : 0);
	}
	// Everything before the pixels is kept, so the pixel offset stays valid.
	Bytes out(file.begin(), file.begin() + std::ptrdiff_t(r.offset));
	out.insert(out.end(), data.begin(), data.end());
	Put32(out, kCompressionAt, four ? 2 : 1);
	Put32(out, 34, uint32_t(data.size()));
	Put32(out, kFileSizeAt, uint32_t(out.size()));
	return out;
}

} // namespace kit_test
