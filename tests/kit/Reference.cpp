/*
 * Runs convert twice on a file, for its size and then its raw RGBA bytes, and compares a picture
 * with them, stopping at the first difference.
 */
#include "Reference.h"

#include "support/Fixtures.h"

#include <cstdlib>
#include <sstream>

namespace kit_test {

Reference ReadReference(const std::filesystem::path& path)
{
	Reference r;
	std::string size, pixels;
	if (testing_support::RunCapture({"/usr/bin/convert", path.string(), "-format", "%w %h", "info:"}, size) != 0)
		return r;
	std::istringstream(size) >> r.width >> r.height;
	// A 3 x 2 picture must give 24 bytes; a shorter buffer would be indexed past its end in the
	// comparison.
	if (testing_support::RunCapture({"/usr/bin/convert", path.string(), "-depth", "8", "rgba:-"}, pixels) != 0 ||
		pixels.size() != std::size_t{r.width} * r.height * 4)
		return Reference{};
	r.rgba.assign(pixels.begin(), pixels.end());
	return r;
}

std::string CompareWithReference(const vestrel::kit::Picture& picture, const Reference& reference, int tolerance,
								 int alphaTolerance)
{
	// A failed read is 0 x 0, so a picture with pixels is reported here as a size mismatch.
	if (picture.width() != reference.width || picture.height() != reference.height) {
		std::ostringstream s;
		s << "size " << picture.width() << "x" << picture.height() << ", expected " << reference.width << "x"
		  << reference.height;
		return s.str();
	}
	for (uint32_t y = 0; y < reference.height; ++y) {
		for (uint32_t x = 0; x < reference.width; ++x) {
			const uint8_t* e = &reference.rgba[(std::size_t{y} * reference.width + x) * 4];
			// Picture rows run bottom-up: with height 4, y = 0 reads row 3.
			const uint32_t row = picture.height() - 1 - y;
			const vestrel::kit::Rgb c = picture.pixel(x, row);
			const int got[4] = {c.red, c.green, c.blue, picture.alpha(x, row)};
			for (int k = 0; k < 4; ++k) {
				const int allowed = k < 3 ? tolerance : alphaTolerance;
				// A negative tolerance skips the channel, as the default does for alpha.
				if (allowed >= 0 && std::abs(got[k] - e[k]) > allowed) {
					std::ostringstream s;
					s << "pixel (" << x << ", " << y << " from the top) channel "
					  << "RGBA"[k] << ": " << got[k] << ", expected " << int(e[k]);
					return s.str();
				}
			}
		}
	}
	return {};
}

} // namespace kit_test
