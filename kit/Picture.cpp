/*
 * Makes, copies and edits pictures held as stored rows padded to whole 4-byte words, with an
 * optional alpha plane of one byte per pixel kept apart and unpadded. Each factory tests the size
 * limits, allocates, and sets width, height and depth last, so a refused size or failed pixel
 * allocation gives an empty picture. The 24-bit factories build on one another: unfilled, then
 * padding cleared, then everything cleared. Colours are stored directly at 24 bits and as palette
 * indices at 1, 4 or 8. Pixel access does not check x and y, so callers must keep them in range.
 */
#include "Picture.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace vestrel::kit {

std::size_t StoredRowBytes(uint32_t width, int bitsPerPixel)
{
	// Rounds the row's bits up to a multiple of 32: 5 pixels at 24 bits are 120 bits, (120 + 31) /
	// 32 = 4 words, so 16 bytes for 15 of colour.
	return ((std::size_t{width} * static_cast<unsigned>(bitsPerPixel) + 31) / 32) * 4;
}

namespace {

// Checks the size against the limit before anything is allocated, so lying headers cost nothing.
bool Fits(uint32_t width, uint32_t height, int bpp, bool alpha)
{
	return Picture::CanCreate(width, height, bpp, alpha);
}

void SplitBgraScalar(const uint8_t* s, uint8_t* d, uint8_t* a, uint32_t from, uint32_t width)
{
	for (uint32_t x = from; x < width; ++x) {
		d[3 * x] = s[4 * x];
		d[3 * x + 1] = s[4 * x + 1];
		d[3 * x + 2] = s[4 * x + 2];
		a[x] = s[4 * x + 3];
	}
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four pixels per step: one shuffle gathers the colours, another the alphas. The 16-byte colour store
// reaches 4 bytes into the next pixels, which the next step writes, so it stops 6 pixels before the end.
__attribute__((target("ssse3"))) void SplitBgraSsse3(const uint8_t* s, uint8_t* d, uint8_t* a, uint32_t width)
{
	const __m128i colours = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
	const __m128i alphas = _mm_setr_epi8(3, 7, 11, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
	uint32_t x = 0;
	// Six pixels leave 18 colour bytes for the 16-byte store; five would leave 15 and it would
	// write past the row. At width 10 the steps start at 0 and 4, and the scalar loop finishes
	// pixels 8 and 9.
	for (; x + 6 <= width; x += 4) {
		const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * std::size_t{x}));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(d + 3 * std::size_t{x}), _mm_shuffle_epi8(pixels, colours));
		const int four = _mm_cvtsi128_si32(_mm_shuffle_epi8(pixels, alphas));
		std::memcpy(a + x, &four, 4);
	}
	SplitBgraScalar(s, d, a, x, width);
}

// Eight pixels per step: one shuffle gathers each half's colours into its first 12 bytes and its alphas into
// the last 4, one permutation joins the two halves' colours, then their alphas. The 32-byte colour store reaches
// 8 bytes into the next pixels, which the next step writes, so a step needs 11 pixels of row.
__attribute__((target("avx2"))) void SplitBgraAvx2(const uint8_t* s, uint8_t* d, uint8_t* a, uint32_t width)
{
	const __m256i gather = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 3, 7, 11, 15, 0, 1, 2, 4, 5, 6, 8,
											9, 10, 12, 13, 14, 3, 7, 11, 15);
	// The byte shuffle works within each 16-byte half, so the colours end up in 32-bit words 0-2
	// and 4-6 and the alphas in words 3 and 7. This order makes 24 adjacent colour bytes and puts
	// the eight alphas in the top 64 bits, where they are extracted.
	const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
	uint32_t x = 0;
	for (; x + 11 <= width; x += 8) {
		const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * std::size_t{x}));
		const __m256i split = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixels, gather), join);
		_mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 3 * std::size_t{x}), split);
		const long long eight = _mm256_extract_epi64(split, 3);
		std::memcpy(a + x, &eight, 8);
	}
	SplitBgraScalar(s, d, a, x, width);
}
#endif

// B, G, R, A pixels into a B, G, R row and an alpha row: every live plug-in frame goes through this.
void SplitBgra(const uint8_t* s, uint8_t* d, uint8_t* a, uint32_t width)
{
#if defined(__x86_64__) && defined(__GNUC__)
	// Asked once and remembered. The wide versions use instructions a basic x86-64 processor may
	// lack, so each must be called only after its own test has passed.
	static const bool avx2 = __builtin_cpu_supports("avx2");
	if (avx2)
		return SplitBgraAvx2(s, d, a, width);
	static const bool ssse3 = __builtin_cpu_supports("ssse3");
	if (ssse3)
		return SplitBgraSsse3(s, d, a, width);
#endif
	SplitBgraScalar(s, d, a, 0, width);
}

} // namespace

bool Picture::CanCreate(uint32_t width, uint32_t height, int bpp, bool alpha)
{
	// The product is taken in 64 bits: 65536 × 65536 would wrap to 0 in 32 bits and pass the
	// limit.
	if (width == 0 || height == 0 || uint64_t{width} * height > kMaxPixels)
		return false;
	const std::size_t row = StoredRowBytes(width, bpp);
	// Dividing the limit instead of multiplying the row means the product below cannot exceed the
	// limit, let alone wrap.
	if (row > kMaxPixelBytes / height)
		return false;
	std::size_t total = row * height;
	if (alpha) {
		if (std::size_t{width} > kMaxPixelBytes / height)
			return false;
		total += std::size_t{width} * height;
	}
	return total <= kMaxPixelBytes;
}

Picture Picture::Copy() const
{
	Picture p;
	if (empty())
		return p;
	try {
		p.m_bits = PixelBuffer(m_bits.size());
		std::copy_n(m_bits.data(), m_bits.size(), p.m_bits.data());
		if (hasAlpha()) {
			p.m_alpha = PixelBuffer(m_alpha.size());
			std::copy_n(m_alpha.data(), m_alpha.size(), p.m_alpha.data());
		}
		p.m_palette = m_palette;
	} catch (const std::bad_alloc&) {
		return Picture();
	}
	p.m_width = m_width;
	p.m_height = m_height;
	p.m_bpp = m_bpp;
	p.m_stride = m_stride;
	return p;
}

Picture Picture::CreateUnfilled(uint32_t width, uint32_t height)
{
	Picture p;
	if (!Fits(width, height, 24, false))
		return p;
	try {
		p.m_stride = StoredRowBytes(width, 24);
		p.m_bits = PixelBuffer(p.m_stride * height);
	} catch (const std::bad_alloc&) {
		// Not p, whose stride is already set: CreateForOverwrite would take that stride as a sign
		// of rows to clear.
		return Picture();
	}
	p.m_width = width;
	p.m_height = height;
	p.m_bpp = 24;
	return p;
}

Picture Picture::CreateForOverwrite(uint32_t width, uint32_t height)
{
	Picture p = CreateUnfilled(width, height);
	// Only the padding is cleared, here 1 byte per row at width 5 (15 of 16 used); the caller must
	// write every pixel.
	if (const std::size_t used = std::size_t{width} * 3; used < p.m_stride)
		for (uint32_t y = 0; y < height; ++y)
			std::fill(p.storedRow(y) + used, p.storedRow(y) + p.m_stride, uint8_t{0});
	return p;
}

Picture Picture::Create(uint32_t width, uint32_t height)
{
	Picture p = CreateForOverwrite(width, height);
	std::fill_n(p.m_bits.data(), p.m_bits.size(), uint8_t{0});
	return p;
}

Picture Picture::CreatePalette(uint32_t width, uint32_t height, int bitsPerPixel, std::vector<Rgb> palette)
{
	Picture p;
	if ((bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) || !Fits(width, height, bitsPerPixel, false))
		return p;
	try {
		p.m_stride = StoredRowBytes(width, bitsPerPixel);
		p.m_bits = PixelBuffer(p.m_stride * height);
		std::fill_n(p.m_bits.data(), p.m_bits.size(), uint8_t{0});
	} catch (const std::bad_alloc&) {
		return Picture();
	}
	// Short palettes are filled up with default colours and long ones cut, so every index the
	// depth can store has an entry.
	palette.resize(std::size_t{1} << bitsPerPixel);
	p.m_palette = std::move(palette);
	p.m_width = width;
	p.m_height = height;
	p.m_bpp = bitsPerPixel;
	return p;
}

Picture Picture::FromBgra32(const uint8_t* source, uint32_t width, uint32_t height, std::size_t sourceRowBytes)
{
	// Both planes are tested together before either is allocated. Source row y becomes stored row
	// y, so the row order is kept, not turned over.
	if (!source || !Fits(width, height, 24, true))
		return Picture();
	Picture p = CreateForOverwrite(width, height);
	if (p.empty() || !p.addAlphaForOverwrite())
		return Picture();
	for (uint32_t y = 0; y < height; ++y)
		SplitBgra(source + y * sourceRowBytes, p.storedRow(y), p.m_alpha.data() + std::size_t{y} * width, width);
	return p;
}

bool Picture::addAlphaForOverwrite()
{
	if (empty())
		return false;
	if (hasAlpha())
		return true;
	// A picture that fitted without alpha may exceed the byte limit with it. On refusal or failed
	// allocation the picture stays as it was.
	if (!Fits(m_width, m_height, m_bpp, true))
		return false;
	try {
		m_alpha = PixelBuffer(std::size_t{m_width} * m_height);
	} catch (const std::bad_alloc&) {
		return false;
	}
	return true;
}

bool Picture::addAlpha()
{
	const bool had = hasAlpha();
	if (!addAlphaForOverwrite())
		return false;
	// Only a new plane is made opaque; alpha values already there are kept.
	if (!had)
		std::fill_n(m_alpha.data(), m_alpha.size(), uint8_t{255});
	return true;
}

uint8_t RowIndex(const uint8_t* row, int bitsPerPixel, uint32_t x)
{
	switch (bitsPerPixel) {
	case 1:
		// The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
		return (row[x >> 3] >> (7 - (x & 7))) & 1;
	case 4:
		return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
	case 8:
		return row[x];
	default:
		return 0;
	}
}

uint8_t Picture::index(uint32_t x, uint32_t y) const
{
	return RowIndex(storedRow(y), m_bpp, x);
}

void SetRowIndex(uint8_t* row, int bitsPerPixel, uint32_t x, uint8_t value)
{
	switch (bitsPerPixel) {
	case 1: {
		const uint8_t bit = uint8_t(0x80 >> (x & 7));
		row[x >> 3] = (value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
		break;
	}
	case 4: {
		const int shift = (x & 1) ? 0 : 4;
		// Keeps the neighbour's half of the byte and drops value bits above the low four: 0x1A at
		// x = 3 stores 0xA in the low half of byte 1.
		row[x >> 1] = uint8_t((row[x >> 1] & ~(0x0F << shift)) | ((value & 0x0F) << shift));
		break;
	}
	case 8:
		row[x] = value;
		break;
	default:
		break;
	}
}

void Picture::setIndex(uint32_t x, uint32_t y, uint8_t value)
{
	SetRowIndex(storedRow(y), m_bpp, x, value);
}

Rgb RowColour(const uint8_t* row, int bitsPerPixel, std::span<const Rgb> palette, uint32_t x)
{
	if (bitsPerPixel == 24 || bitsPerPixel == 32) {
		const uint8_t* p = row + std::size_t{x} * unsigned(bitsPerPixel / 8);
		return {p[2], p[1], p[0]};
	}
	if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8)
		return {};
	const uint8_t i = RowIndex(row, bitsPerPixel, x);
	// An index beyond the given palette yields the default colour instead of reading past its end.
	return i < palette.size() ? palette[i] : Rgb{};
}

Rgb Picture::pixel(uint32_t x, uint32_t y) const
{
	return RowColour(storedRow(y), m_bpp, m_palette, x);
}

uint8_t NearestIndex(std::span<const Rgb> palette, Rgb c)
{
	uint8_t best = 0;
	long bestDistance = std::numeric_limits<long>::max();
	for (std::size_t i = 0; i < palette.size(); ++i) {
		const long dr = long(palette[i].red) - c.red;
		const long dg = long(palette[i].green) - c.green;
		const long db = long(palette[i].blue) - c.blue;
		const long d = dr * dr + dg * dg + db * db;
		// Strictly less, so the first of equally near entries wins: grey 50 between entries of
		// grey 0 and grey 100 is 7500 from both and takes the earlier. An empty palette gives 0.
		if (d < bestDistance) {
			bestDistance = d;
			best = uint8_t(i);
		}
	}
	return best;
}

uint8_t Picture::nearestIndex(Rgb c) const
{
	return NearestIndex(m_palette, c);
}

void Picture::setPixel(uint32_t x, uint32_t y, Rgb c)
{
	if (m_bpp == 24) {
		uint8_t* p = storedRow(y) + std::size_t{x} * 3;
		p[0] = c.blue;
		p[1] = c.green;
		p[2] = c.red;
	} else {
		// Searches the whole palette for each pixel, and the colour stored may differ from the one
		// asked for.
		setIndex(x, y, nearestIndex(c));
	}
}

void Picture::Flip()
{
	if (empty())
		return;
	// Swaps rows from both ends inward; with 5 rows, 0 and 4, then 1 and 3, while row 2 stays. The
	// empty test must come first, since a height of 0 minus 1 would wrap. Alpha rows move along,
	// or transparency would no longer match its pixels.
	for (uint32_t top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
		std::swap_ranges(storedRow(top), storedRow(top) + m_stride, storedRow(bottom));
		if (hasAlpha())
			std::swap_ranges(m_alpha.data() + std::size_t{top} * m_width,
							 m_alpha.data() + std::size_t{top + 1} * m_width,
							 m_alpha.data() + std::size_t{bottom} * m_width);
	}
}

} // namespace vestrel::kit
