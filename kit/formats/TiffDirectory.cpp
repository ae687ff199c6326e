#include "TiffDirectory.h"

#include <algorithm>
#include <array>

namespace kit::formats {

namespace {

/// Reads unsigned integers of the file's byte order; nullopt past its end.
struct Reader
{
	std::span<const uint8_t> file;
	bool little;

	std::optional<uint64_t> At(uint64_t offset, unsigned size) const
	{
		if (offset > file.size() || size > file.size() - offset)
			return std::nullopt;
		uint64_t value = 0;
		for (unsigned i = 0; i < size; ++i) {
			const uint8_t byte = file[std::size_t(offset) + (little ? size - 1 - i : i)];
			value = value << 8 | byte;
		}
		return value;
	}
};

// Bytes per value of the TIFF field types 1 to 18; 0 for types libtiff skips.
constexpr std::array<uint8_t, 19> kTypeBytes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 0, 0, 8, 8, 8};

} // namespace

std::optional<uint64_t> TagValueBytes(std::span<const uint8_t> file)
{
	if (file.size() < 8 || (file[0] != 'I' && file[0] != 'M'))
		return std::nullopt;
	const Reader read{file, file[0] == 'I'};
	const bool big = read.At(2, 2) == 43u;
	const unsigned countBytes = big ? 8 : 4, entryBytes = big ? 20 : 12, inlineBytes = big ? 8 : 4;
	const std::optional<uint64_t> directory = read.At(big ? 8 : 4, big ? 8 : 4);
	const std::optional<uint64_t> entries = directory ? read.At(*directory, big ? 8 : 2) : std::nullopt;
	if (!entries)
		return std::nullopt;
	uint64_t total = 0;
	for (uint64_t i = 0; i < *entries; ++i) {
		const uint64_t entry = *directory + (big ? 8 : 2) + i * entryBytes;
		const std::optional<uint64_t> type = read.At(entry + 2, 2), count = read.At(entry + 4, countBytes),
									  offset = read.At(entry + 4 + countBytes, inlineBytes);
		if (!offset) // the directory ends early: libtiff reads what is there
			break;
		const uint64_t typeBytes = *type < kTypeBytes.size() ? kTypeBytes[*type] : 0;
		if (typeBytes == 0 || *count <= inlineBytes / typeBytes)
			continue;
		// libtiff reads values beyond the end a piece at a time and gives up at the end: it holds what is there.
		const uint64_t there = *offset < file.size() ? file.size() - *offset : 0;
		total += std::min(there, *count > there / typeBytes ? there : *count * typeBytes);
	}
	return total;
}

} // namespace kit::formats
