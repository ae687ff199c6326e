#pragma once
// Huge pages: large blocks that the kernel backs with 2 MiB pages, one fault each instead of one per 4 KiB.

#include <cstddef>

namespace vestrel {

/// Size of the kernel's huge pages on x86-64, and the alignment that lets a block use them from its start.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

/// Asks for huge pages on the whole 2 MiB pages inside [data, data + size); nothing for smaller blocks.
void AdviseHugePages(void* data, std::size_t size);

} // namespace vestrel
