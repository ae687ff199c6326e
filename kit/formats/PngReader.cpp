// PNG through libpng's simplified reader, which handles every bit depth, palette and gamma for us.

#include "Canvas.h"
#include "Readers.h"

#include <png.h>

namespace kit::formats {

namespace {

/// Frees libpng's state however the read ends (a no-op after a finished read).
struct PngImage
{
	png_image image{};
	PngImage() { image.version = PNG_IMAGE_VERSION; }
	PngImage(const PngImage&) = delete;
	PngImage& operator=(const PngImage&) = delete;
	~PngImage() { png_image_free(&image); }
};

} // namespace

LoadedPicture ReadPng(std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	PngImage png;
	png_image& image = png.image;
	if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
		return Damaged("PNG", image.message);
	const bool grey = (image.format & PNG_FORMAT_FLAG_COLOR) == 0;
	LoadedPicture result = BlankPicture(image.width, image.height, grey, limits);
	if (!result.error.empty())
		return result;
	// Without an alpha channel in the output, libpng composes transparent pixels over this colour.
	const png_color white{255, 255, 255};
	image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_BGR;
	// A negative stride asks for the bottom row first, which is the kit's own order.
	const auto stride = -static_cast<png_int_32>(result.picture.stride());
	if (!png_image_finish_read(&image, &white, result.picture.bits(), stride, nullptr))
		return Damaged("PNG", image.message);
	return result;
}

} // namespace kit::formats
