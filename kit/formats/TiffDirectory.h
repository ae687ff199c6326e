#pragma once
// What a TIFF file's first directory makes libtiff allocate, known before libtiff reads it: for its tags, and for the
// picture's pixels.

#include "PictureFile.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vestrel::kit::formats {

/// Where the file's first directory starts; nullopt when the bytes are no TIFF header.
std::optional<uint64_t> FirstDirectoryOffset(std::span<const uint8_t> head);

/// The size the first directory declares (the head's, or the one read beyond it), and what libtiff's RGBA reader
/// holds beside the picture: its raster of 4 bytes a pixel, a strip or tile as read, and as decoded where that
/// takes more than the picture, which is made once the strips are. nullopt when the directory is not there or
/// declares no picture within the pixel limit.
std::optional<DeclaredSize> DeclaredTiffSize(const FileHead& head);

/// The bytes the values of the first directory's tags take outside it, as far as the file holds them: what
/// libtiff allocates on opening. Tags may all point at one large block, so the sum can exceed the file's size.
/// nullopt when the header or the directory is not there; libtiff then says what is wrong.
std::optional<uint64_t> TagValueBytes(std::span<const uint8_t> file);

} // namespace vestrel::kit::formats
