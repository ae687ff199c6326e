#include "JobCost.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace vestrel::cli {

namespace {

// A job's peak is the larger of two moments, measured with /usr/bin/time -f %M on vestrel-cli (MiB; pictures of
// blocky noise, without a symbol, so that the thorough stage runs too; 6.5 of every figure is the program itself):
//
//   reading: the file's bytes, the picture and the reader's own buffers at once (DeclaredSize::readerBytes)
//     10000 x 10000   TIFF deflate 5000 strips 692 (file 17, picture 286, RGBA raster 381), uncompressed 960 (file
//                     286), grey 487, RGBA in one strip 769 (raster and the strip decoded, 381 each, the picture made
//                     once the strip is freed); PNG interlaced RGBA 709 (whole rows with alpha 381); JPEG progressive
//                     4:2:0 598 (coefficients 286), 4:4:4 894 (572), grey 303 (191), CMYK 1097 (763); JPEG baseline
//                     316, CMYK 346 (file 55); BMP and PPM 578 (file 286), BMP with alpha 770 (file 381, picture
//                     and alpha plane 381); GIF 320; WebP lossy 306, lossless 708 (its own pixels 381), lossy with
//                     alpha 795 (BGRA 381, alpha plane 95)
//   searching: the picture and the attempts' grey images and bit matrices; the file and the reader's buffers are gone
//     10000 x 10000   colour 748-777 (GIF, JPEG, TIFF, BMP, PPM), 8.1 bytes a pixel; grey 557-569, 5.9; BMP with
//                     alpha 842, 8.8
//     5000 x 5000     colour 297-301 (JPEG, WebP), 12.4 bytes a pixel; grey 230, 9.4: the first attempt's picture
//                     doubled fits the pixel limit up to 25 megapixels, and costs 4 bytes a pixel more
//     4000 x 4000     colour 131-192, 12.2 bytes a pixel at most
//
// So the search costs 5.5 bytes a pixel beside the picture, 9.5 while the doubled attempt fits; a little above the
// worst measured, since the attempts' work follows what the picture shows.
constexpr uint64_t kSearchTenthsPerPixel = 55;
constexpr uint64_t kDoubledSearchTenthsPerPixel = 95;
// The program itself, the libraries' tables and a picture's metadata budget.
constexpr uint64_t kFixedBytes = uint64_t{32} << 20;
// Without a declared size: the largest picture and the most its reader may hold beside it, a whole-picture buffer
// of the pixel limit and a strip or coefficients of twice that (libtiff's and libjpeg's limits, LoadLimits).
constexpr uint64_t kMostReaderBytes = uint64_t{3} * kit::kMaxPixelBytes;

bool WithinTheLimits(const kit::DeclaredSize& size)
{
	constexpr uint64_t kMostSide = std::numeric_limits<uint32_t>::max();
	return size.width <= kMostSide && size.height <= kMostSide && size.bytesPerPixel > 0 &&
		   kit::Picture::CanCreate(uint32_t(size.width), uint32_t(size.height), int(8 * size.bytesPerPixel), false);
}

uint64_t SearchBytes(uint64_t pixels)
{
	const bool doubled = pixels <= kit::kMaxPixels / 4;
	return pixels * (doubled ? kDoubledSearchTenthsPerPixel : kSearchTenthsPerPixel) / 10;
}

} // namespace

std::size_t JobCost(const std::optional<kit::DeclaredSize>& declared, std::size_t fileBytes)
{
	// The loader refuses such a picture from its header, before anything of its size exists.
	if (declared && !WithinTheLimits(*declared))
		return std::size_t(uint64_t{fileBytes} + kFixedBytes);
	const uint64_t pixels = declared ? declared->width * declared->height : kit::kMaxPixels;
	const uint64_t pictureBytes = declared ? declared->PixelBytes() : kit::kMaxPixelBytes;
	const uint64_t readerBytes = declared ? declared->readerBytes : kMostReaderBytes;
	const uint64_t reading = uint64_t{fileBytes} + pictureBytes + readerBytes;
	const uint64_t searching = pictureBytes + SearchBytes(pixels);
	const uint64_t cost = std::max(reading, searching) + kFixedBytes;
	return std::size_t(std::min<uint64_t>(cost, std::numeric_limits<std::size_t>::max()));
}

std::size_t DefaultMemoryBudget(const std::string& meminfo)
{
	std::ifstream file(meminfo);
	std::string line;
	while (std::getline(file, line)) {
		std::istringstream fields(line);
		std::string name, unit;
		uint64_t kib = 0;
		if (fields >> name >> kib >> unit && name == "MemAvailable:" && unit == "kB")
			return std::size_t(kib / 2 * 1024);
	}
	return std::numeric_limits<std::size_t>::max();
}

} // namespace vestrel::cli
