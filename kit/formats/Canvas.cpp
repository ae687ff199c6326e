/*
 * Gives format readers their size checks, their new pictures and their error results. A reader's
 * declared size passes SizeProblem before any allocation, and Made then turns an empty picture
 * into an out-of-memory failure. A picture is either whitened up front by BlankPicture or left
 * unfilled, painted by the reader and completed by WhiteAround. Failures are all built by Failed,
 * so callers need only test the result's error.
 */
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
	const uint64_t limit = std::min<uint64_t>(limits.maxPixelBytes, kMaxPixelBytes);
	LoadedPicture refused;
	// Dividing instead of multiplying keeps the test from overflowing, and the zero check above
	// keeps the divisor valid. In the byte test a row 5 pixels wide at 3 bytes counts as (15 + 3)
	// / 4 * 4 = 16.
	if (width > kMaxPixels / height)
		refused = Failed("picture too large (" + size + " pixels; the limit is " +
							 std::to_string(kMaxPixels / 1000000) + " megapixels)",
						 LoadFailure::TooLarge);
	// Rows are padded to 4 bytes as the kit stores them; with width below the limit nothing wraps.
	else if (width > limit || height > limit / ((width * bytesPerPixel + 3) / 4 * 4))
		refused = Failed("picture too large (" + size + " pixels; the limit is " + std::to_string(limit >> 20) +
							 " MiB of pixels)",
						 LoadFailure::TooLarge);
	// Only refusals for size declare what was asked; a picture of no pixels returned earlier
	// without it.
	if (refused.error)
		refused.declared = {width, height, bytesPerPixel, readerBytes};
	return refused;
}

namespace {

/// The result holding `picture` once made within the limit: empty, it can only mean the memory ran out.
LoadedPicture Made(Picture picture, uint64_t width, uint64_t height)
{
	if (picture.empty())
		return Failed("not enough memory for a " + std::to_string(width) + "x" + std::to_string(height) + " picture",
					  LoadFailure::OutOfMemory);
	LoadedPicture result;
	result.picture = std::move(picture);
	return result;
}

} // namespace

LoadedPicture BlankPicture(uint64_t width, uint64_t height, bool grey, const LoadLimits& limits, uint64_t readerBytes)
{
	if (LoadedPicture refused = SizeProblem(width, height, grey ? 1 : 3, limits, readerBytes); refused.error)
		return refused;
	if (grey) {
		std::vector<Rgb> ramp(256);
		for (unsigned i = 0; i < ramp.size(); ++i)
			ramp[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
		return Made(Picture::CreatePalette(uint32_t(width), uint32_t(height), 8, std::move(ramp)), width, height);
	}
	Picture picture = Picture::Create(uint32_t(width), uint32_t(height));
	// An empty picture has nothing to fill; Made reports it below.
	if (!picture.empty())
		std::memset(picture.bits(), 0xFF, picture.stride() * picture.height());
	return Made(std::move(picture), width, height);
}

LoadedPicture UnfilledPicture(uint64_t width, uint64_t height, const LoadLimits& limits, uint64_t readerBytes)
{
	if (LoadedPicture refused = SizeProblem(width, height, 3, limits, readerBytes); refused.error)
		return refused;
	return Made(Picture::CreateUnfilled(uint32_t(width), uint32_t(height)), width, height);
}

void WhiteAround(Picture& picture, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
	// The row padding too, as BlankPicture leaves it.
	const std::size_t stride = picture.stride();
	for (uint32_t row = 0; row < picture.height(); ++row) {
		uint8_t* pixels = TopRow(picture, row);
		// Testing row < y first keeps the unsigned subtraction from wrapping, and no y + height
		// can overflow. With y = 2 and height = 3, rows 2 to 4 are kept and row 5 is whitened
		// whole.
		if (row < y || row - y >= height) {
			std::memset(pixels, 0xFF, stride);
			continue;
		}
		std::memset(pixels, 0xFF, std::size_t{x} * 3);
		// The frame may reach past the right edge, so its end is clamped: x = 2, width = 5 in a
		// picture 6 wide gives min(7, 6) * 3 = 18, and only the padding after byte 18 is whitened.
		const std::size_t right = std::min<std::size_t>(std::size_t{x} + width, picture.width()) * 3;
		std::memset(pixels + right, 0xFF, stride - right);
	}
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
