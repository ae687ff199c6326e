#pragma once
// Camera scenes for the live tests: real symbols drawn by zint, placed in a frame by ImageMagick.

#include "kit/Picture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

/// A 24-bit BMP of width × height, white, with a QR Code of `data` placed by ImageMagick's `gravity`.
/// With `escape`, zint reads backslash sequences (\r, \n) in `data`.
std::filesystem::path QrScene(const std::string& data, int width = 640, int height = 480,
							  const std::string& gravity = "center", bool escape = false);
/// A 24-bit white BMP of width × height.
std::filesystem::path BlankScene(int width = 640, int height = 480);
/// The picture of a BMP as B, G, R bytes per pixel, top row first, rows without padding.
std::vector<unsigned char> TopDownBgr(const std::filesystem::path& bmp);
/// The same, bottom row first (the camera's frame order).
std::vector<unsigned char> BottomUpBgr(const std::filesystem::path& bmp);
/// B, G, R, A bytes per pixel (alpha 255), bottom row first, or top row first when `topRowFirst`.
std::vector<unsigned char> Bgra(const std::filesystem::path& bmp, bool topRowFirst = false);

/// Counts pixels of the mark colour in the stored rows [firstRow, lastRow) of a 24-bit picture.
int MarkPixels(const vestrel::kit::Picture& picture, uint32_t firstRow, uint32_t lastRow);

} // namespace testing_support
