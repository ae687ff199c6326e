#pragma once
// One reader per file format; each decodes the first picture of a file held in memory.

#include "PictureFile.h"

namespace vestrel::kit::formats {

LoadedPicture ReadPng(std::span<const uint8_t> bytes, const LoadLimits& limits);
LoadedPicture ReadJpeg(std::span<const uint8_t> bytes, const LoadLimits& limits);
LoadedPicture ReadGif(std::span<const uint8_t> bytes, const LoadLimits& limits);
/// PBM, PGM and PPM, plain (P1 to P3) and raw (P4 to P6), 8 or 16 bits per sample.
LoadedPicture ReadPnm(std::span<const uint8_t> bytes, const LoadLimits& limits);
LoadedPicture ReadTiff(std::span<const uint8_t> bytes, const LoadLimits& limits);
LoadedPicture ReadWebP(std::span<const uint8_t> bytes, const LoadLimits& limits);

} // namespace vestrel::kit::formats
