#pragma once
// One decoder per pixel encoding; each returns an empty picture when the data cannot be used.

#include "BmpLayout.h"

#include <span>

namespace vestrel::kit::bmp {

/// Uncompressed 1, 4 and 8-bit palette rows.
Picture DecodeIndexed(const Layout& layout, std::span<const uint8_t> file);
/// RLE8 and RLE4; data that end early leave the rest of the picture at index 0.
Picture DecodeRle(const Layout& layout, std::span<const uint8_t> file);
/// 16 and 32-bit pixels split by channel masks, into a 24-bit picture (alpha plane when masked).
Picture DecodeMasked(const Layout& layout, std::span<const uint8_t> file);
/// 24-bit B, G, R rows.
Picture DecodeBgr24(const Layout& layout, std::span<const uint8_t> file);
/// Plain 32-bit rows: B, G, R and the fourth byte as the alpha plane.
Picture DecodeBgra32(const Layout& layout, std::span<const uint8_t> file);

} // namespace vestrel::kit::bmp
