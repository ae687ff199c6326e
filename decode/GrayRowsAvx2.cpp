#include "GrayRowsAvx2.h"

#include <cstddef>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VESTREL_GREY_AVX2 1
#endif

namespace vestrel {

#ifdef VESTREL_GREY_AVX2

namespace {

// Each 32-bit lane holds one pixel as B, G, R, X bytes. (B, R) and (G, 0) as 16-bit pairs meet their
// weights in one multiply-add each: 117 B + 306 R and 601 G, whose sum shifted by 10 is the grey byte.
__attribute__((target("avx2"))) inline __m256i GrayLanes(__m256i pixels)
{
	const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
	const __m256i blueRed = _mm256_and_si256(pixels, lowBytes);
	const __m256i greenX = _mm256_and_si256(_mm256_srli_epi32(pixels, 8), lowBytes);
	const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(blueRed, _mm256_set1_epi32((306 << 16) | 117)),
										 _mm256_madd_epi16(greenX, _mm256_set1_epi32(601)));
	return _mm256_srli_epi32(sum, 10);
}

// Four vectors of eight grey lanes into 32 bytes in pixel order: the packs work per 128-bit half, the
// permutation puts the halves' groups of four back in order.
__attribute__((target("avx2"))) inline void Store32(uint8_t* out, __m256i a, __m256i b, __m256i c, __m256i d)
{
	const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(a, b), _mm256_packus_epi32(c, d));
	const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
	_mm256_storeu_si256(reinterpret_cast<__m256i*>(out), ordered);
}

// Eight B, G, R pixels (24 bytes) as B, G, R, 0 lanes: each half loads 16 bytes and spreads its first 12.
__attribute__((target("avx2"))) inline __m256i Load8Bgr(const uint8_t* p)
{
	const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
	const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
	const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
	const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5,
											-1, 6, 7, 8, -1, 9, 10, 11, -1);
	return _mm256_shuffle_epi8(both, spread);
}

__attribute__((target("avx2"))) inline __m256i Load8Bgrx(const uint8_t* p)
{
	return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

} // namespace

bool HasAvx2()
{
	static const bool avx2 = __builtin_cpu_supports("avx2");
	return avx2;
}

__attribute__((target("avx2"))) uint32_t GrayRow24Avx2(const uint8_t* bgr, uint8_t* out, uint32_t width)
{
	// The last 16-byte load of a step reaches 4 bytes past its 96: a step runs only with that much row left.
	uint32_t x = 0;
	for (; (std::size_t{x} + 32) * 3 + 4 <= std::size_t{width} * 3; x += 32) {
		const uint8_t* p = bgr + std::size_t{x} * 3;
		Store32(out + x, GrayLanes(Load8Bgr(p)), GrayLanes(Load8Bgr(p + 24)), GrayLanes(Load8Bgr(p + 48)),
				GrayLanes(Load8Bgr(p + 72)));
	}
	return x;
}

__attribute__((target("avx2"))) uint32_t GrayRow32Avx2(const uint8_t* bgrx, uint8_t* out, uint32_t width)
{
	uint32_t x = 0;
	for (; x + 32 <= width; x += 32) {
		const uint8_t* p = bgrx + std::size_t{x} * 4;
		Store32(out + x, GrayLanes(Load8Bgrx(p)), GrayLanes(Load8Bgrx(p + 32)), GrayLanes(Load8Bgrx(p + 64)),
				GrayLanes(Load8Bgrx(p + 96)));
	}
	return x;
}

#else

bool HasAvx2()
{
	return false;
}

uint32_t GrayRow24Avx2(const uint8_t*, uint8_t*, uint32_t)
{
	return 0;
}

uint32_t GrayRow32Avx2(const uint8_t*, uint8_t*, uint32_t)
{
	return 0;
}

#endif

} // namespace vestrel
