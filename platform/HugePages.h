#pragma once
// Huge pages: large blocks that the kernel backs with 2 MiB pages, one fault each instead of one per 4 KiB.

#include <cstddef>

namespace vestrel {

/// Size of the kernel's huge pages on x86-64, and the alignment that lets a block use them from its start.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

/// Asks for huge pages on the whole 2 MiB pages inside [data, data + size); nothing for smaller blocks.
void AdviseHugePages(void* data, std::size_t size);

/// The smallest block PopulatePages backs: below it the faults it saves cost less than the call.
inline constexpr std::size_t kLeastBackedBlock = std::size_t{256} << 10;

/// Has the kernel back the whole pages inside [data, data + size) at once, for a block of a quarter megabyte to a
/// quarter gigabyte that is about to be written whole: one call instead of a fault per page, which costs about
/// half as much. Not for a block that may stay partly untouched (a vector reserved for a whole file, an image a
/// flat picture is never binarised into): its pages would be resident for nothing.
void PopulatePages(void* data, std::size_t size);

/// While it lives, the program's operator new backs at once (PopulatePages) the next block of exactly `size`
/// bytes made on this thread. For a block that its maker fills whole inside its constructor, out of our reach
/// between the allocation and the first write: the reader library's BitMatrix clears its storage there. A process
/// without the program's operator new (the Python module) is unaffected.
class BackNextBlock
{
public:
	explicit BackNextBlock(std::size_t size) noexcept;
	~BackNextBlock();
	BackNextBlock(const BackNextBlock&) = delete;
	BackNextBlock& operator=(const BackNextBlock&) = delete;
};

/// Whether a BackNextBlock on this thread waits for a block of `size` bytes; true once, so one block is backed.
bool TakeBlockToBack(std::size_t size) noexcept;

} // namespace vestrel
