// The finder census: it counts what the reader library's QR Code detector counts, so that a field of finder-like
// squares is kept from the detector while pictures of real QR Codes, one or twenty, are still searched.

#include "decode/FinderCensus.h"
#include "decode/StillDecode.h"

#include "kit/PixelView.h"
#include "kit/formats/PictureFile.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_support;
using vestrel::CensusBinarisation;

namespace {

/// A picture file's grey pixels, rows packed, top row first.
struct Grey
{
	std::vector<uint8_t> pixels;
	uint32_t width = 0, height = 0;
	vestrel::GrayImage image() const { return {pixels.data(), width, height}; }
};

Grey Load(const std::filesystem::path& file)
{
	const vestrel::kit::LoadedPicture loaded = vestrel::kit::LoadPicture(ReadFile(file));
	EXPECT_FALSE(loaded.error) << file;
	Grey grey;
	grey.width = loaded.picture.width();
	grey.height = loaded.picture.height();
	const vestrel::kit::PixelView view = vestrel::kit::TopDownView(loaded.picture);
	for (uint32_t y = 0; y < grey.height; ++y)
		for (uint32_t x = 0; x < grey.width; ++x) {
			const vestrel::kit::Rgb c = vestrel::kit::RowColour(view.row(y), view.bitsPerPixel, view.palette, x);
			grey.pixels.push_back(uint8_t((c.red + c.green + c.blue) / 3));
		}
	return grey;
}

std::filesystem::path Field(const std::string& kind, int size, int module, int gap = 1)
{
	const std::filesystem::path out = TempPath(".png");
	EXPECT_EQ(Run({"python3", (SourceDir() / "tools/finder_tiles.py").string(), kind, std::to_string(size),
				   std::to_string(module), std::to_string(gap), out.string()}),
			  0);
	return out;
}

std::filesystem::path Qr(const std::string& text, int scale)
{
	return Zint({"-b", "58", "--scale=" + std::to_string(scale), "-d", text}, TempPath(".png"));
}

struct Counted
{
	const char* name;
	std::filesystem::path file;
	std::size_t candidates; ///< exactly, in a drawn field; at least, where a symbol's modules may form more
	uint64_t triples;       ///< the same
	bool affordable;
	bool exact = true;
};

TEST(FinderCensus, CountsWhatTheDetectorWeighs)
{
	// 20 QR Codes of like size, as --all reads them: 60 finder patterns.
	const std::filesystem::path twenty = TempPath(".png");
	std::vector<std::string> montage{"montage"};
	for (int i = 0; i < 20; ++i)
		montage.push_back(Qr("symbol " + std::to_string(i), 2).string());
	for (const char* arg : {"-tile", "5x4", "-geometry", "+10+10", "-colorspace", "Gray"})
		montage.push_back(arg);
	montage.push_back(twenty.string());
	ASSERT_EQ(testing_support::Run(montage), 0);

	const std::vector<Counted> cases{
		{"one QR Code", Qr("census", 3), 3, 1, true},
		{"twenty QR Codes", twenty, 60, 60 * 59 * 58 / 6, true, false},
		// 15 × 15 squares a module apart: 225 of like size, 1.9 million triples.
		{"field at 1 px", Field("qr-finder", 128, 1), 225, 1'873'200, false},
		{"field at 2 px", Field("qr-finder", 144, 2), 64, 41'664, true},
		{"field 6 modules apart", Field("qr-finder", 128, 1, 6), 81, 85'320, true},
		{"field of 500 px", Field("qr-finder", 500, 1), 600, 0, false}, // stopped at the limit
		{"Data Matrix frames", Field("dm-frame", 128, 2), 1, 0, true},
	};
	for (const Counted& c : cases)
		for (const CensusBinarisation binarisation :
			 {CensusBinarisation::GlobalHistogram, CensusBinarisation::LocalAverage}) {
			const Grey grey = Load(c.file);
			const vestrel::FinderCensus census =
				vestrel::CountFinderCandidates(grey.image(), binarisation, vestrel::kMostFinderCandidates);
			EXPECT_EQ(census.overLimit, c.candidates == vestrel::kMostFinderCandidates) << c.name;
			if (c.exact) {
				EXPECT_EQ(census.candidates, c.candidates) << c.name;
				if (!census.overLimit) {
					EXPECT_EQ(census.triples, c.triples) << c.name;
				}
			} else {
				// A few squares in the symbols' data look like finder patterns too, as they do to the detector.
				EXPECT_GE(census.candidates, c.candidates) << c.name;
				EXPECT_LE(census.candidates, c.candidates + c.candidates / 10) << c.name;
				EXPECT_GE(census.triples, c.triples) << c.name;
			}
			EXPECT_EQ(vestrel::QrSearchAffordable(grey.image(), binarisation), c.affordable) << c.name;
		}
}

// Squares of sizes more than twice apart are never weighed together; the detector breaks off there.
TEST(FinderCensus, TriplesOnlyOfLikeSizes)
{
	const Grey small = Load(Field("qr-finder", 104, 1)); // 12 × 12 squares of 7 pixels
	const Grey large = Load(Field("qr-finder", 216, 3)); // 8 × 8 of 21 pixels
	Grey both;
	both.width = small.width + large.width;
	both.height = std::max(small.height, large.height);
	both.pixels.assign(std::size_t{both.width} * both.height, 255);
	for (uint32_t y = 0; y < both.height; ++y)
		for (uint32_t x = 0; x < both.width; ++x) {
			const Grey& from = x < small.width ? small : large;
			const uint32_t fx = x < small.width ? x : x - small.width;
			if (y < from.height)
				both.pixels[std::size_t{y} * both.width + x] = from.pixels[std::size_t{y} * from.width + fx];
		}
	const auto count = [](const Grey& grey) {
		return vestrel::CountFinderCandidates(grey.image(), CensusBinarisation::GlobalHistogram, 1000);
	};
	EXPECT_EQ(count(both).candidates, 144u + 64u);
	EXPECT_EQ(count(both).triples, count(small).triples + count(large).triples);
	EXPECT_EQ(count(small).triples, 144ull * 143 * 142 / 6);
}

TEST(FinderCensus, NothingToCountInPicturesWithoutContrastOrPixels)
{
	const std::vector<uint8_t> white(64 * 64, 255);
	for (const CensusBinarisation binarisation :
		 {CensusBinarisation::GlobalHistogram, CensusBinarisation::LocalAverage}) {
		EXPECT_EQ(vestrel::CountFinderCandidates({white.data(), 64, 64}, binarisation, 10).candidates, 0u);
		EXPECT_EQ(vestrel::CountFinderCandidates({nullptr, 0, 0}, binarisation, 10).candidates, 0u);
		EXPECT_EQ(vestrel::CountFinderCandidates({white.data(), 4096, 1}, binarisation, 10).candidates, 0u);
		EXPECT_TRUE(vestrel::QrSearchAffordable({white.data(), 1, 1}, binarisation));
	}
}

// A field beside a real QR Code: the detector is kept from the field, the other symbologies are still read.
TEST(FinderCensus, OtherSymbologiesAreReadBesideAField)
{
	const std::filesystem::path field = Field("qr-finder", 300, 1);
	const std::filesystem::path ean = Zint({"-b", "13", "--scale=2", "-d", "590123412345"}, TempPath(".png"));
	const std::filesystem::path both = TempPath(".png");
	Convert({field.string(), ean.string(), "+append", "-colorspace", "Gray", both.string()});
	const Grey grey = Load(both);
	ASSERT_FALSE(vestrel::QrSearchAffordable(grey.image(), CensusBinarisation::GlobalHistogram));
	const vestrel::StillResult result =
		vestrel::DecodeStillPicture(vestrel::kit::LoadPicture(ReadFile(both)).picture, vestrel::DecodeOptions{});
	ASSERT_TRUE(result.outcome.success());
	EXPECT_EQ(result.outcome.format, "EAN-13");
}

} // namespace
