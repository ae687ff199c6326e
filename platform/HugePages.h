#pragma once
// Huge pages: large blocks that the kernel backs with 2 MiB pages, one fault each instead of one per 4 KiB.

#include <cstddef>

namespace vestrel {

/// Size of the kernel's huge pages on x86-64, and the alignment that lets a block use them from its start.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

/// Asks for huge pages on the whole 2 MiB pages inside [data, data + size); nothing for smaller blocks.
void AdviseHugePages(void* data, std::size_t size);

/// Has the kernel back the whole pages inside [data, data + size) at once, for a block of a quarter megabyte to a
/// quarter gigabyte that is about to be written whole: one call instead of a fault per page, which costs about
/// half as much. Not for a block that may stay partly untouched (a vector reserved for a whole file, an image a
/// flat picture is never binarised into): its pages would be resident for nothing.
void PopulatePages(void* data, std::size_t size);

} // namespace vestrel
