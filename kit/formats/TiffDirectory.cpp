#include "TiffDirectory.h"

#include <algorithm>
#include <array>

namespace vestrel::kit::formats {

namespace {

/// Reads unsigned integers of the file's byte order from the bytes held: the file's start and, where given, a window
/// further on; nullopt for bytes not held.
struct Reader
{
	std::span<const uint8_t> file;
	bool little;
	std::span<const uint8_t> window = {};
	uint64_t windowOffset = 0;

	std::optional<uint64_t> At(uint64_t offset, unsigned size) const
	{
		std::span<const uint8_t> part = file;
		if (offset >= windowOffset && !window.empty() && offset - windowOffset < window.size()) {
			part = window;
			offset -= windowOffset;
		}
		if (offset > part.size() || size > part.size() - offset)
			return std::nullopt;
		uint64_t value = 0;
		for (unsigned i = 0; i < size; ++i) {
			const uint8_t byte = part[std::size_t(offset) + (little ? size - 1 - i : i)];
			value = value << 8 | byte;
		}
		return value;
	}
};

/// One directory entry's first value, of its own type; nullopt for types that hold no integer or values not held.
std::optional<uint64_t> FirstValue(const Reader& read, uint64_t entry, bool big)
{
	const std::optional<uint64_t> type = read.At(entry + 2, 2), count = read.At(entry + 4, big ? 8 : 4);
	if (!type || !count || *count == 0)
		return std::nullopt;
	const unsigned size = *type == 3 ? 2 : *type == 4 ? 4 : *type == 16 ? 8 : *type == 1 ? 1 : 0;
	if (size == 0)
		return std::nullopt;
	const unsigned inlineBytes = big ? 8 : 4;
	const uint64_t field = entry + 4 + (big ? 8 : 4);
	if (*count * size <= inlineBytes)
		return read.At(field, size);
	const std::optional<uint64_t> offset = read.At(field, inlineBytes);
	return offset ? read.At(*offset, size) : std::nullopt;
}

// Bytes per value of the TIFF field types 1 to 18; 0 for types libtiff skips.
constexpr std::array<uint8_t, 19> kTypeBytes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 0, 0, 8, 8, 8};

} // namespace

std::optional<uint64_t> FirstDirectoryOffset(std::span<const uint8_t> head)
{
	if (head.size() < 8 || (head[0] != 'I' && head[0] != 'M') || head[1] != head[0])
		return std::nullopt;
	const Reader read{head, head[0] == 'I'};
	const std::optional<uint64_t> version = read.At(2, 2);
	if (version != 42u && version != 43u)
		return std::nullopt;
	return read.At(version == 43u ? 8 : 4, version == 43u ? 8 : 4);
}

std::optional<DeclaredSize> DeclaredTiffSize(const FileHead& head)
{
	const std::optional<uint64_t> directory = FirstDirectoryOffset(head.bytes);
	if (!directory)
		return std::nullopt;
	const Reader read{head.bytes, head.bytes[0] == 'I', head.directory, head.directoryOffset};
	const bool big = read.At(2, 2) == 43u;
	const std::optional<uint64_t> entries = read.At(*directory, big ? 8 : 2);
	if (!entries)
		return std::nullopt;
	// libtiff's defaults for absent tags; bits per sample held out of reach count as 16, the most there usually is.
	uint64_t width = 0, height = 0, samples = 1, bits = 16, compression = 1, photometric = 2, rowsPerStrip = ~0ull,
			 planes = 1, tileWidth = 0, tileLength = 0, firstStripBytes = ~0ull;
	const std::array<std::pair<uint64_t, uint64_t*>, 11> fields{{{256, &width},
																 {257, &height},
																 {258, &bits},
																 {259, &compression},
																 {262, &photometric},
																 {277, &samples},
																 {278, &rowsPerStrip},
																 {279, &firstStripBytes},
																 {284, &planes},
																 {322, &tileWidth},
																 {323, &tileLength}}};
	for (uint64_t i = 0; i < *entries; ++i) {
		const uint64_t entry = *directory + (big ? 8 : 2) + i * (big ? 20 : 12);
		const std::optional<uint64_t> tag = read.At(entry, 2);
		if (!tag)
			break;
		for (const auto& [number, field] : fields)
			if (number == *tag)
				if (const std::optional<uint64_t> value = FirstValue(read, entry, big))
					*field = *value;
	}
	if (width == 0 || height == 0 || width > kMaxPixels / height || samples == 0 || bits == 0 || bits > 64)
		return std::nullopt;
	// The strip or tile the RGBA reader decodes at once: all samples together, or with separate planes the colour
	// and alpha ones side by side. libtiff cuts one uncompressed strip into strips of a few kilobytes.
	const bool separate = planes == 2;
	const uint64_t pixelBits = separate ? bits : bits * samples, rowBytes = (width * pixelBits + 7) / 8;
	constexpr uint64_t kSide = uint64_t{1} << 20; // tiles beyond it would fail libtiff's allocation limit anyway
	uint64_t stripBytes = rowBytes * std::min(rowsPerStrip, height);
	if (tileWidth && tileLength)
		stripBytes = (std::min(tileWidth, kSide) * pixelBits + 7) / 8 * std::min(tileLength, kSide);
	else if (compression == 1 && rowsPerStrip >= height && !separate)
		stripBytes = rowBytes;
	stripBytes = std::min<uint64_t>(stripBytes * (separate ? std::min<uint64_t>(samples, 4) : 1), 2 * kMaxPixelBytes);
	// A compressed strip is read whole before it is decoded and kept until the file is closed; it is seldom larger
	// than what it decodes to, and a picture in one strip says how large it is.
	const bool oneStrip = !tileWidth && rowsPerStrip >= height && !separate;
	const uint64_t compressedBytes =
		compression == 1 ? 0 : std::min<uint64_t>({stripBytes, head.fileSize, oneStrip ? firstStripBytes : ~0ull});
	// The strip is freed before the picture is made from the raster: only its excess over the picture counts.
	const bool grey = samples == 1 && photometric <= 1;
	const uint64_t pictureBytes = width * height * (grey ? 1 : 3);
	const uint64_t stripExcess = stripBytes > pictureBytes ? stripBytes - pictureBytes : 0;
	return DeclaredSize{width, height, grey ? 1u : 3u, width * height * 4 + compressedBytes + stripExcess};
}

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

} // namespace vestrel::kit::formats
