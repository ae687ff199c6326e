#pragma once
// The Windows bitmap reader, the design's own: from memory, and for tests from a file.

#include "Picture.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace vestrel::kit {

/// Decodes a Windows bitmap held in memory; an empty picture on any failure.
Picture LoadBmp(std::span<const uint8_t> file);
/// Reads and decodes a bitmap file whatever its name, for tests and benchmarks (the programs read files through
/// search/FindInInput); an empty picture on any failure.
Picture LoadBmp(const std::filesystem::path& path);

} // namespace vestrel::kit
