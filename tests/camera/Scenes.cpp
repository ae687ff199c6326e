/*
 * Makes camera pictures for tests and turns them into raw bytes. Zint draws a symbol, ImageMagick
 * centres or places it on a white canvas, and the resulting BMP is read back as packed pixels in
 * the channel and row order a test asks for. Marked pixels can be counted as well.
 */
#include "Scenes.h"

#include "support/Fixtures.h"

#include "decode/DecodePicture.h"
#include "kit/BmpReader.h"

#include <gtest/gtest.h>

namespace testing_support {

namespace {

std::string Size(int width, int height)
{
	return std::to_string(width) + "x" + std::to_string(height);
}

std::vector<unsigned char> Pixels(const std::filesystem::path& bmp, int channels, bool topRowFirst)
{
	const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(bmp);
	EXPECT_FALSE(picture.empty()) << bmp;
	std::vector<unsigned char> out;
	out.reserve(std::size_t{picture.width()} * picture.height() * channels);
	for (uint32_t row = 0; row < picture.height(); ++row) {
		// Stored row 0 is the bottom of the picture, so with 480 rows the top-first order starts
		// at stored row 479.
		const uint32_t stored = topRowFirst ? picture.height() - 1 - row : row;
		for (uint32_t x = 0; x < picture.width(); ++x) {
			const vestrel::kit::Rgb c = picture.pixel(x, stored);
			out.insert(out.end(), {c.blue, c.green, c.red});
			if (channels == 4)
				out.push_back(255);
		}
	}
	return out;
}

} // namespace

std::filesystem::path QrScene(const std::string& data, int width, int height, const std::string& gravity, bool escape)
{
	const auto symbol = TempPath("-qr.bmp");
	std::vector<std::string> args{"-b", "58", "--scale=3", "-d", data};
	// Only with this option does zint turn a typed \n into a line feed.
	if (escape)
		args.insert(args.begin(), "--esc");
	Zint(args, symbol);
	const auto scene = TempPath("-scene.bmp");
	// -extent pads the symbol to the frame size. TrueColor keeps a black-and-white picture at 24
	// bits instead of a palette.
	Convert({symbol.string(), "-background", "white", "-gravity", gravity, "-extent", Size(width, height), "-type",
			 "TrueColor", "BMP3:" + scene.string()});
	return scene;
}

std::filesystem::path BlankScene(int width, int height)
{
	const auto scene = TempPath("-blank.bmp");
	Convert({"-size", Size(width, height), "xc:white", "-type", "TrueColor", "BMP3:" + scene.string()});
	return scene;
}

std::vector<unsigned char> TopDownBgr(const std::filesystem::path& bmp)
{
	return Pixels(bmp, 3, true);
}

std::vector<unsigned char> BottomUpBgr(const std::filesystem::path& bmp)
{
	return Pixels(bmp, 3, false);
}

std::vector<unsigned char> Bgra(const std::filesystem::path& bmp, bool topRowFirst)
{
	return Pixels(bmp, 4, topRowFirst);
}

int MarkPixels(const vestrel::kit::Picture& picture, uint32_t firstRow, uint32_t lastRow)
{
	int count = 0;
	// Rows are stored rows, counted from the bottom; lastRow is excluded and may exceed the
	// height.
	for (uint32_t y = firstRow; y < lastRow && y < picture.height(); ++y)
		for (uint32_t x = 0; x < picture.width(); ++x)
			count += picture.pixel(x, y) == vestrel::kMarkColour;
	return count;
}

} // namespace testing_support
