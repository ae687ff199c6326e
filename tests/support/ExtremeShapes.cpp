/*
 * Builds the list of awkward picture sizes and turns any one of them into grey pixels or a file.
 * ShapeFile writes a binary PGM header and then the bytes of ShapePixels unchanged, one byte per
 * pixel, so both give a test the same picture.
 */
#include "ExtremeShapes.h"

#include "Fixtures.h"

#include <fstream>

namespace testing_support {

const std::vector<Shape>& ExtremeShapes()
{
	static const std::vector<Shape> shapes{
		{1, 1},  {2, 2},  {3, 1},    {1, 3},    {8, 8},         {1, 2},         {2, 1},         {39, 1},        {1, 39},
		{40, 2}, {2, 40}, {3, 1000}, {1000, 3}, {1, 2'000'001}, {2'000'001, 1}, {2, 1'000'001}, {1'000'001, 2},
	};
	return shapes;
}

std::vector<uint8_t> ShapePixels(Shape shape, bool striped)
{
	std::vector<uint8_t> pixels(std::size_t{shape.width} * shape.height, 255);
	// Pixels whose x + y is 0 to 2 stay white, 3 to 5 turn black, and so on.
	if (striped)
		for (uint32_t y = 0; y < shape.height; ++y)
			for (uint32_t x = 0; x < shape.width; ++x)
				if ((x + y) / 3 % 2)
					pixels[std::size_t{y} * shape.width + x] = 0;
	return pixels;
}

std::filesystem::path ShapeFile(Shape shape, bool striped)
{
	const std::filesystem::path file = TempPath(".pgm");
	std::ofstream out(file, std::ios::binary);
	out << "P5\n" << shape.width << ' ' << shape.height << "\n255\n";
	const std::vector<uint8_t> pixels = ShapePixels(shape, striped);
	out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
	return file;
}

} // namespace testing_support
