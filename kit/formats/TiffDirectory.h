#pragma once
// What a TIFF file's first directory makes libtiff allocate for its tags, known before libtiff reads them.

#include <cstdint>
#include <optional>
#include <span>

namespace kit::formats {

/// The bytes the values of the first directory's tags take outside it, as far as the file holds them: what
/// libtiff allocates on opening. Tags may all point at one large block, so the sum can exceed the file's size.
/// nullopt when the header or the directory is not there; libtiff then says what is wrong.
std::optional<uint64_t> TagValueBytes(std::span<const uint8_t> file);

} // namespace kit::formats
