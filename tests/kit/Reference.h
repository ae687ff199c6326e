#pragma once
// Pixels of a picture file as ImageMagick reads it: the independent reference for the bitmap reader.

#include "kit/Picture.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kit_test {

/// Width × height pixels, top row first, R, G, B, A bytes each.
struct Reference
{
	uint32_t width = 0;
	uint32_t height = 0;
	std::vector<uint8_t> rgba;
};

/// The picture in `path` decoded by ImageMagick.
Reference ReadReference(const std::filesystem::path& path);

/// Empty when every pixel of `picture` (stored rows bottom-up) is within `tolerance` of the
/// reference in each colour channel and, when `alphaTolerance` is set, in alpha; otherwise a
/// description of the first difference.
std::string CompareWithReference(const vestrel::kit::Picture& picture, const Reference& reference, int tolerance,
								 int alphaTolerance = -1);

} // namespace kit_test
