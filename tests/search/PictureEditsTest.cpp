// The search's edits of a picture, checked against ImageMagick on bitmaps it wrote at every depth the kit
// stores: turned by a quarter for upright codes, and a found symbol painted over.

#include "kit/BmpReader.h"
#include "kit/Reference.h"
#include "search/PaintOver.h"
#include "search/QuarterTurn.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit_test::CompareWithReference;
using kit_test::ReadReference;
using testing_support::Convert;
using testing_support::TempPath;

namespace {

struct Depth
{
	int bitsPerPixel;
	std::vector<std::string> options; ///< how ImageMagick is asked for this depth
};

// Widths and heights that leave part of a byte and row padding at every depth, both ways round.
const Depth kDepths[] = {
	{1, {"-colors", "2", "-type", "Palette"}},
	{4, {"-colors", "16", "-type", "Palette"}},
	{8, {"-colors", "200", "-type", "Palette"}},
	{24, {"-type", "TrueColor"}},
};

// `source` written by ImageMagick as a bitmap of the given depth (its path), and the kit's reading of it.
std::string WrittenAt(const std::string& source, const Depth& depth, vestrel::kit::Picture& picture)
{
	const std::string bmp = TempPath(".bmp").string();
	std::vector<std::string> args{source};
	args.insert(args.end(), depth.options.begin(), depth.options.end());
	args.push_back("BMP3:" + bmp);
	Convert(args);
	picture = vestrel::kit::LoadBmp(bmp);
	return bmp;
}

TEST(TurnedClockwise, MatchesImageMagicksQuarterTurnAtEveryDepth)
{
	const std::string plasma = TempPath(".png").string();
	Convert({"-size", "37x11", "-seed", "3", "plasma:", plasma});
	for (const Depth& depth : kDepths) {
		SCOPED_TRACE(depth.bitsPerPixel);
		vestrel::kit::Picture picture;
		const std::string bmp = WrittenAt(plasma, depth, picture);
		ASSERT_EQ(picture.bitsPerPixel(), depth.bitsPerPixel);
		const std::string turnedPng = TempPath(".png").string();
		Convert({bmp, "-rotate", "90", turnedPng});

		const vestrel::kit::Picture turned = vestrel::TurnedClockwise(picture);
		ASSERT_FALSE(turned.empty());
		EXPECT_EQ(turned.bitsPerPixel(), depth.bitsPerPixel);
		EXPECT_EQ(turned.palette(), picture.palette());
		EXPECT_EQ(CompareWithReference(turned, ReadReference(turnedPng), 0), "");
	}
}

TEST(PaintOver, FillsTheAreaSeenFromTheTopWithTheRingAroundIt)
{
	// A busy block off the middle on an even colour: painted over, only the even colour is left. Without
	// dithering the even colour stays even at every depth.
	const std::string block = TempPath(".png").string();
	Convert({"-size", "37x11", "xc:#3366cc", "(", "-size", "13x3", "-seed", "5", "plasma:", ")", "-geometry", "+8+1",
			 "-composite", block});
	for (Depth depth : kDepths) {
		SCOPED_TRACE(depth.bitsPerPixel);
		depth.options.push_back("+dither");
		vestrel::kit::Picture picture;
		const std::string bmp = WrittenAt(block, depth, picture);
		ASSERT_EQ(picture.bitsPerPixel(), depth.bitsPerPixel);
		const std::string even = TempPath(".png").string();
		Convert({bmp, "-crop", "1x1+0+0", "+repage", "-sample", "37x11!", even});

		vestrel::PaintOver(picture, {8, 1, 21, 4});
		EXPECT_EQ(CompareWithReference(picture, ReadReference(even), 0), "");
	}
}

} // namespace
