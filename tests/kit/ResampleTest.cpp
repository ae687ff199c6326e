// Bilinear and nearest resampling: exact values, refusals, and the fast paths against the plain formula.

#include "kit/Resample.h"
#include "kit/BilinearRows.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

using vestrel::kit::Picture;
using vestrel::kit::ResampleMode;
using vestrel::kit::Rgb;

namespace {

/// The formulas one pixel at a time through the picture's own accessors: the yardstick for the
/// row-wise implementation.
Picture ReferenceResample(const Picture& source, uint32_t tw, uint32_t th, ResampleMode mode)
{
	Picture out = source.hasPalette() ? Picture::CreatePalette(tw, th, source.bitsPerPixel(), source.palette())
									  : Picture::Create(tw, th);
	if (source.hasAlpha())
		out.addAlpha();
	const uint32_t w = source.width(), h = source.height();
	const float sx = float(w) / float(tw), sy = float(h) / float(th);
	for (uint32_t y = 0; y < th; ++y) {
		for (uint32_t x = 0; x < tw; ++x) {
			const float fx = x * sx, fy = y * sy;
			const uint32_t ix = uint32_t(fx), iy = uint32_t(fy);
			if (mode == ResampleMode::Nearest) {
				if (source.hasPalette())
					out.setIndex(x, y, source.index(ix, iy));
				else
					out.setPixel(x, y, source.pixel(ix, iy));
			} else {
				const uint32_t ix1 = std::min(ix + 1, w - 1), iy1 = std::min(iy + 1, h - 1);
				const float dx = fx - ix, dy = fy - iy;
				const Rgb p00 = source.pixel(ix, iy), p01 = source.pixel(ix, iy1);
				const Rgb p10 = source.pixel(ix1, iy), p11 = source.pixel(ix1, iy1);
				auto blend = [&](uint8_t Rgb::*ch) {
					const float a = p00.*ch + (p01.*ch - p00.*ch) * dy;
					const float b = p10.*ch + (p11.*ch - p10.*ch) * dy;
					return uint8_t(a + (b - a) * dx);
				};
				out.setPixel(x, y, Rgb{blend(&Rgb::red), blend(&Rgb::green), blend(&Rgb::blue)});
			}
			if (source.hasAlpha())
				out.setAlpha(x, y, source.alpha(ix, iy));
		}
	}
	return out;
}

Picture Gray24(uint32_t w, uint32_t h, std::initializer_list<uint8_t> values)
{
	Picture p = Picture::Create(w, h);
	auto v = values.begin();
	for (uint32_t y = 0; y < h; ++y)
		for (uint32_t x = 0; x < w; ++x, ++v)
			p.setPixel(x, y, Rgb{*v, *v, *v});
	return p;
}

std::vector<uint8_t> Bytes(const Picture& p)
{
	return {p.bits(), p.bits() + p.stride() * p.height()};
}

TEST(Resample, BilinearExactValues)
{
	// 2 × 2 to 3 × 3: the factor 2/3 in single precision is a little above 2/3, so products of
	// whole numbers land just above them and truncate to them.
	Picture p = Gray24(2, 2, {0, 90, 30, 120});
	ASSERT_TRUE(vestrel::kit::Resample(p, 3, 3, ResampleMode::Bilinear));
	const uint8_t expected[3][3] = {{0, 60, 90}, {20, 80, 110}, {30, 90, 120}};
	for (uint32_t y = 0; y < 3; ++y)
		for (uint32_t x = 0; x < 3; ++x)
			EXPECT_EQ(p.pixel(x, y).green, expected[y][x]) << x << "," << y;

	// Each channel separately, truncated: 10 + 11 × 0.5 = 15.5 gives 15; the last column repeats.
	Picture q = Picture::Create(2, 1);
	q.setPixel(0, 0, Rgb{10, 100, 200});
	q.setPixel(1, 0, Rgb{21, 50, 0});
	ASSERT_TRUE(vestrel::kit::Resample(q, 4, 1, ResampleMode::Bilinear));
	EXPECT_EQ(q.pixel(0, 0), (Rgb{10, 100, 200}));
	EXPECT_EQ(q.pixel(1, 0), (Rgb{15, 75, 100}));
	EXPECT_EQ(q.pixel(2, 0), (Rgb{21, 50, 0}));
	EXPECT_EQ(q.pixel(3, 0), (Rgb{21, 50, 0}));
}

TEST(Resample, NearestExactValues)
{
	Picture p = Gray24(3, 1, {10, 20, 30});
	ASSERT_TRUE(vestrel::kit::Resample(p, 7, 1, ResampleMode::Nearest));
	const uint8_t expected[] = {10, 10, 10, 20, 20, 30, 30};
	for (uint32_t x = 0; x < 7; ++x)
		EXPECT_EQ(p.pixel(x, 0).red, expected[x]) << x;
	Picture q = Gray24(3, 1, {10, 20, 30});
	ASSERT_TRUE(vestrel::kit::Resample(q, 2, 1, ResampleMode::Nearest));
	EXPECT_EQ(q.pixel(0, 0).red, 10);
	EXPECT_EQ(q.pixel(1, 0).red, 20);
}

TEST(Resample, StillAttemptSizes)
{
	// The attempts' factors are the single-precision values nearest 0.8, 0.3 and 0.08, multiplied
	// in double precision and truncated.
	struct Case
	{
		uint32_t width;
		float factor;
		uint32_t target;
	};
	const Case cases[] = {{100, 2, 200},   {100, 1, 100},  {100, 0.8f, 80}, {100, 0.3f, 30},
						  {100, 0.08f, 7}, {25, 0.8f, 20}, {25, 0.3f, 7},   {25, 0.08f, 1}};
	for (const Case& c : cases) {
		const uint32_t target = uint32_t(double(c.width) * double(c.factor));
		EXPECT_EQ(target, c.target) << c.width << " × " << c.factor;
		Picture p = Picture::Create(c.width, 10);
		ASSERT_TRUE(
			vestrel::kit::Resample(p, target, 10, c.factor > 1 ? ResampleMode::Bilinear : ResampleMode::Nearest));
		EXPECT_EQ(p.width(), c.target);
	}
}

TEST(Resample, RefusedOrNothingToDo)
{
	Picture p = Gray24(3, 2, {1, 2, 3, 4, 5, 6});
	const auto before = Bytes(p);
	for (ResampleMode mode : {ResampleMode::Bilinear, ResampleMode::Nearest}) {
		EXPECT_FALSE(vestrel::kit::Resample(p, 0, 2, mode));
		EXPECT_FALSE(vestrel::kit::Resample(p, 3, 0, mode));
		EXPECT_FALSE(vestrel::kit::Resample(p, 100000, 100000, mode)); // over the memory limit
		EXPECT_TRUE(vestrel::kit::Resample(p, 3, 2, mode));
		EXPECT_EQ(p.width(), 3u);
		EXPECT_EQ(p.height(), 2u);
		EXPECT_EQ(Bytes(p), before);
	}
	Picture empty;
	EXPECT_FALSE(vestrel::kit::Resample(empty, 4, 4, ResampleMode::Bilinear));
	EXPECT_TRUE(empty.empty());
}

TEST(Resample, PalettePicturesKeepTheirPalette)
{
	Picture p = Picture::CreatePalette(9, 5, 1, {{255, 255, 255}, {0, 0, 0}});
	for (uint32_t x = 0; x < 9; x += 2)
		p.setIndex(x, 2, 1);
	const auto palette = p.palette();
	for (auto [w, h, mode] :
		 {std::tuple{18u, 10u, ResampleMode::Bilinear}, std::tuple{3u, 2u, ResampleMode::Nearest}}) {
		Picture q = p.Copy();
		ASSERT_TRUE(vestrel::kit::Resample(q, w, h, mode));
		EXPECT_EQ(q.bitsPerPixel(), 1);
		EXPECT_EQ(q.palette(), palette);
	}
}

/// Random pictures of every format, random target sizes: the implementation must give exactly
/// the bytes of the formula, float rounding of the factors included.
TEST(Resample, MatchesThePlainFormula)
{
	std::mt19937 rng(2024);
	auto uniform = [&](uint32_t lo, uint32_t hi) { return std::uniform_int_distribution<uint32_t>(lo, hi)(rng); };
	const int formats[] = {24, 8, 4, 1};
	for (int round = 0; round < 400; ++round) {
		const uint32_t w = uniform(1, 40), h = uniform(1, 30);
		const int bpp = formats[round % 4];
		Picture source;
		if (bpp == 24) {
			source = Picture::Create(w, h);
		} else {
			std::vector<Rgb> palette(std::size_t{1} << bpp);
			for (Rgb& c : palette)
				c = Rgb{uint8_t(uniform(0, 255)), uint8_t(uniform(0, 255)), uint8_t(uniform(0, 255))};
			source = Picture::CreatePalette(w, h, bpp, palette);
		}
		if (round % 3 == 0)
			source.addAlpha();
		for (uint32_t y = 0; y < h; ++y)
			for (uint32_t x = 0; x < w; ++x) {
				if (bpp == 24)
					source.setPixel(x, y,
									Rgb{uint8_t(uniform(0, 255)), uint8_t(uniform(0, 255)), uint8_t(uniform(0, 255))});
				else
					source.setIndex(x, y, uint8_t(uniform(0, 255)));
				if (source.hasAlpha())
					source.setAlpha(x, y, uint8_t(uniform(0, 255)));
			}
		// Half the targets are the still attempts' scales, half arbitrary.
		const float factors[] = {2, 0.8f, 0.3f, 0.08f};
		const float f = factors[uniform(0, 3)];
		uint32_t tw = uint32_t(double(w) * double(f)), th = uint32_t(double(h) * double(f));
		if (round % 2 || tw == 0 || th == 0) {
			tw = uniform(1, 90);
			th = uniform(1, 70);
		}
		for (ResampleMode mode : {ResampleMode::Bilinear, ResampleMode::Nearest}) {
			SCOPED_TRACE(testing::Message()
						 << "round " << round << ": " << w << "x" << h << " at " << bpp << " bits to " << tw << "x"
						 << th << (mode == ResampleMode::Bilinear ? " bilinear" : " nearest"));
			Picture fast = source.Copy();
			const bool resized = vestrel::kit::Resample(fast, tw, th, mode);
			ASSERT_TRUE(resized);
			const Picture expected = (tw == w && th == h) ? source.Copy() : ReferenceResample(source, tw, th, mode);
			ASSERT_EQ(fast.bitsPerPixel(), bpp);
			ASSERT_EQ(Bytes(fast), Bytes(expected));
			ASSERT_EQ(fast.hasAlpha(), source.hasAlpha());
			for (uint32_t y = 0; y < th && fast.hasAlpha(); ++y) {
				for (uint32_t x = 0; x < tw; ++x) {
					ASSERT_EQ(fast.alpha(x, y), expected.alpha(x, y));
				}
			}
		}
	}
}

/// A random picture of `bpp` bits (random palette below 24), row 0 at the bottom as always.
Picture RandomPicture(std::mt19937& rng, uint32_t w, uint32_t h, int bpp)
{
	auto byte = [&] { return uint8_t(std::uniform_int_distribution<uint32_t>(0, 255)(rng)); };
	Picture p;
	if (bpp == 24) {
		p = Picture::Create(w, h);
	} else {
		std::vector<Rgb> palette(std::size_t{1} << bpp);
		for (Rgb& c : palette)
			c = Rgb{byte(), byte(), byte()};
		p = Picture::CreatePalette(w, h, bpp, palette);
	}
	for (uint32_t y = 0; y < h; ++y)
		for (uint32_t x = 0; x < w; ++x) {
			if (bpp == 24)
				p.setPixel(x, y, Rgb{byte(), byte(), byte()});
			else
				p.setIndex(x, y, byte());
		}
	return p;
}

/// The top-down plane of one colour channel of a picture.
std::vector<uint8_t> TopDownPlane(const Picture& p, uint8_t Rgb::*channel)
{
	std::vector<uint8_t> plane;
	for (uint32_t t = 0; t < p.height(); ++t)
		for (uint32_t x = 0; x < p.width(); ++x)
			plane.push_back(p.pixel(x, p.height() - 1 - t).*channel);
	return plane;
}

// The still attempts take the loaded grey image out of the doubled one instead of computing it again: that is
// only right if doubling reproduces every source pixel exactly, for every format and size (odd, 1 wide).
TEST(Resample, DoublingKeepsEverySourcePixel)
{
	std::mt19937 rng(18);
	const int formats[] = {24, 8, 4, 1};
	for (int round = 0; round < 120; ++round) {
		const uint32_t w = round < 4 ? 1 : std::uniform_int_distribution<uint32_t>(1, 33)(rng);
		const uint32_t h = round < 8 ? 1 + round % 2 : std::uniform_int_distribution<uint32_t>(1, 27)(rng);
		const Picture source = RandomPicture(rng, w, h, formats[round % 4]);
		SCOPED_TRACE(testing::Message() << w << "x" << h << " at " << source.bitsPerPixel() << " bits");
		vestrel::kit::BilinearRows rows(source, 2 * w, 2 * h);
		std::vector<uint8_t> line(std::size_t{w} * 6);
		std::array<std::vector<uint8_t>, 3> planes; // blue, green, red, top-down
		for (uint32_t t = 0; t < 2 * h; ++t) {
			rows.TopDownRow(t, line.data());
			for (std::size_t i = 0; i < line.size(); ++i)
				planes[i % 3].push_back(line[i]);
		}
		const std::array<uint8_t Rgb::*, 3> channels{&Rgb::blue, &Rgb::green, &Rgb::red};
		for (std::size_t c = 0; c < 3; ++c) {
			vestrel::kit::ShrinkDoubledPlane(planes[c].data(), w, h);
			planes[c].resize(std::size_t{w} * h);
			ASSERT_EQ(planes[c], TopDownPlane(source, channels[c])) << "channel " << c;
		}
	}
}

// The still procedure's doubled colour rows, made apart from Resample, against the plain formula: the pixels
// between the source columns as well, at widths of 1 and 2 and odd ones.
TEST(Resample, DoubledColourRowsMatchThePlainFormula)
{
	std::mt19937 rng(29);
	for (int round = 0; round < 60; ++round) {
		const uint32_t w = round < 3 ? 1 + round : std::uniform_int_distribution<uint32_t>(1, 45)(rng);
		const uint32_t h = std::uniform_int_distribution<uint32_t>(1, 9)(rng);
		const Picture source = RandomPicture(rng, w, h, 24);
		const Picture expected = ReferenceResample(source, 2 * w, 2 * h, ResampleMode::Bilinear);
		vestrel::kit::BilinearRows rows(source, 2 * w, 2 * h);
		std::vector<uint8_t> line(std::size_t{w} * 6);
		for (uint32_t y = 0; y < 2 * h; ++y) {
			rows.Row(y, line.data());
			ASSERT_TRUE(std::equal(line.begin(), line.end(), expected.storedRow(y))) << w << "x" << h << " row " << y;
		}
	}
}

/// An 8-bit picture of random greys with the palette entry i = grey i, as a grey frame is loaded.
Picture RandomGreyRamp(std::mt19937& rng, uint32_t w, uint32_t h)
{
	std::vector<Rgb> ramp(256);
	for (std::size_t i = 0; i < ramp.size(); ++i)
		ramp[i] = Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
	Picture p = Picture::CreatePalette(w, h, 8, ramp);
	for (uint32_t y = 0; y < h; ++y)
		for (uint32_t x = 0; x < w; ++x)
			p.setIndex(x, y, uint8_t(std::uniform_int_distribution<uint32_t>(0, 255)(rng)));
	return p;
}

// A grey frame's doubled attempt skips the colours and the palette search: each of its bytes must be what the
// general rows give every channel, so that a grey picture reads as it did.
TEST(Resample, GreyPlaneDoublingMatchesTheRows)
{
	std::mt19937 rng(28);
	for (int round = 0; round < 60; ++round) {
		const uint32_t w = round < 2 ? 1 : std::uniform_int_distribution<uint32_t>(1, 41)(rng);
		const uint32_t h = round < 3 ? 1 + round % 2 : std::uniform_int_distribution<uint32_t>(1, 29)(rng);
		const Picture source = RandomGreyRamp(rng, w, h);
		SCOPED_TRACE(testing::Message() << w << "x" << h);
		ASSERT_TRUE(vestrel::kit::IsGreyRamp(source));
		std::vector<uint8_t> plane(std::size_t{w} * h * 4);
		vestrel::kit::DoubleGreyPlane(source, plane.data());
		vestrel::kit::BilinearRows rows(source, 2 * w, 2 * h);
		std::vector<uint8_t> line(std::size_t{w} * 6);
		for (uint32_t t = 0; t < 2 * h; ++t) {
			rows.TopDownRow(t, line.data());
			for (uint32_t x = 0; x < 2 * w; ++x) {
				const uint8_t* bgr = &line[std::size_t{x} * 3];
				ASSERT_EQ(bgr[0], bgr[1]);
				ASSERT_EQ(bgr[1], bgr[2]);
				ASSERT_EQ(plane[std::size_t{t} * 2 * w + x], bgr[0]) << "at " << x << "," << t;
			}
		}
	}
}

TEST(Resample, OnlyAnIdentityGreyPaletteIsARamp)
{
	std::mt19937 rng(3);
	Picture ramp = RandomGreyRamp(rng, 3, 2);
	EXPECT_TRUE(vestrel::kit::IsGreyRamp(ramp));
	std::vector<Rgb> tinted = ramp.palette();
	tinted[200].blue = 201;
	std::vector<Rgb> shorter(ramp.palette().begin(), ramp.palette().begin() + 16);
	const Picture others[] = {Picture::CreatePalette(3, 2, 8, tinted), Picture::CreatePalette(3, 2, 8, shorter),
							  Picture::Create(3, 2), RandomPicture(rng, 3, 2, 4)};
	for (const Picture& other : others)
		EXPECT_FALSE(vestrel::kit::IsGreyRamp(other)) << other.bitsPerPixel() << " bits, " << other.palette().size();
}

// The nearest-pixel attempts pick their grey from the loaded grey image: the same pixels as the picture's own
// resampling, read top-down (an 8-bit index plane stands in for the grey).
TEST(Resample, NearestPlanePicksWhatResamplePicks)
{
	std::mt19937 rng(81);
	for (int round = 0; round < 80; ++round) {
		const uint32_t w = std::uniform_int_distribution<uint32_t>(1, 60)(rng);
		const uint32_t h = std::uniform_int_distribution<uint32_t>(1, 45)(rng);
		const uint32_t tw = std::uniform_int_distribution<uint32_t>(1, w)(rng);
		const uint32_t th = std::uniform_int_distribution<uint32_t>(1, h)(rng);
		const Picture source = RandomPicture(rng, w, h, 8);
		std::vector<uint8_t> plane;
		for (uint32_t t = 0; t < h; ++t)
			for (uint32_t x = 0; x < w; ++x)
				plane.push_back(source.index(x, h - 1 - t));
		std::vector<uint8_t> picked(std::size_t{tw} * th);
		vestrel::kit::NearestPlane(plane.data(), w, h, picked.data(), tw, th);
		const Picture resampled = vestrel::kit::Resampled(source, tw, th, ResampleMode::Nearest);
		std::vector<uint8_t> expected;
		for (uint32_t t = 0; t < th; ++t)
			for (uint32_t x = 0; x < tw; ++x)
				expected.push_back(resampled.index(x, th - 1 - t));
		ASSERT_EQ(picked, expected) << w << "x" << h << " to " << tw << "x" << th;
	}
}

} // namespace
