#include "Canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vestrel::kit::formats {

LoadedPicture SizeProblem(uint64_t width, uint64_t height, unsigned bytesPerPixel, const LoadLimits& limits,
						  uint64_t readerBytes)
{
	const std::string size = std::to_string(width) + "x" + std::to_string(height);
	if (width == 0 || height == 0)
		return Failed("picture of no pixels (" + size + ")");
	if (width > kMaxPixels / height)
		return Failed("picture too large (" + size + " pixels; the limit is " + std::to_string(kMaxPixels / 1000000) +
						  " megapixels)",
					  LoadFailure::TooLarge);
	const uint64_t limit = std::min<uint64_t>(limits.maxPixelBytes, kMaxPixelBytes);
	// Rows are padded to 4 bytes as the kit stores them; with width below the limit nothing wraps.
	if (width > limit || height > limit / ((width * bytesPerPixel + 3) / 4 * 4)) {
		LoadedPicture refused = Failed("picture too large (" + size + " pixels; the limit is " +
										   std::to_string(limit >> 20) + " MiB of pixels)",
									   LoadFailure::TooLarge);
		refused.declared = {width, height, bytesPerPixel, readerBytes};
		return refused;
	}
	return {};
}

LoadedPicture BlankPicture(uint64_t width, uint64_t height, bool grey, const LoadLimits& limits, uint64_t readerBytes)
{
	if (LoadedPicture refused = SizeProblem(width, height, grey ? 1 : 3, limits, readerBytes); refused.error)
		return refused;
	LoadedPicture result;
	if (grey) {
		std::vector<Rgb> ramp(256);
		for (unsigned i = 0; i < ramp.size(); ++i)
			ramp[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
		result.picture = Picture::CreatePalette(uint32_t(width), uint32_t(height), 8, std::move(ramp));
	} else {
		result.picture = Picture::Create(uint32_t(width), uint32_t(height));
		if (!result.picture.empty())
			std::memset(result.picture.bits(), 0xFF, result.picture.stride() * result.picture.height());
	}
	// Within the limit, an empty picture can only mean the memory ran out.
	if (result.picture.empty())
		return Failed("not enough memory for a " + std::to_string(width) + "x" + std::to_string(height) + " picture",
					  LoadFailure::OutOfMemory);
	return result;
}

LoadedPicture Damaged(std::string_view format, std::string_view detail)
{
	std::string reason = "damaged " + std::string(format) + " picture";
	if (!detail.empty())
		reason += ": " + std::string(detail);
	return Failed(std::move(reason));
}

LoadedPicture Unsupported(std::string_view format, std::string_view detail)
{
	return Failed("unsupported " + std::string(format) + " picture: " + std::string(detail));
}

LoadedPicture Failed(std::string reason, LoadFailure failure)
{
	LoadedPicture result;
	result.error = {failure, std::move(reason)};
	return result;
}

} // namespace vestrel::kit::formats
