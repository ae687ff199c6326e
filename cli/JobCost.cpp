#include "JobCost.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace vestrel::cli {

namespace {

// Measured on 100 megapixels with /usr/bin/time (a peak of 383 MiB grey, 585 MiB in colour): beside the picture itself
// the search holds the scaled copies of one attempt and the reader library's matrices, 3 bytes for every pixel.
constexpr uint64_t kWorkBytesPerPixel = 3;
// The program itself, the libraries' tables and a picture's metadata budget.
constexpr uint64_t kFixedBytes = uint64_t{32} << 20;

} // namespace

std::size_t JobCost(const std::optional<kit::DeclaredSize>& declared, std::size_t fileBytes)
{
	const uint64_t pixels = declared ? declared->width * declared->height : kit::kMaxPixels;
	const uint64_t pixelBytes = declared ? declared->PixelBytes() : kit::kMaxPixelBytes;
	const uint64_t cost = uint64_t{fileBytes} + pixelBytes + pixels * kWorkBytesPerPixel + kFixedBytes;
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
