#include "BmpLayout.h"

#include "LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vestrel::kit::bmp {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kLargestInfoHeader = 124; // BITMAPV5HEADER

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

/// The three header families; they differ in field widths, palette entries and compression codes.
enum class Family { Core, Os2, Windows };

std::optional<Family> FamilyOf(uint32_t headerSize)
{
	switch (headerSize) {
	case 12:
		return Family::Core;
	case 40:  // BITMAPINFOHEADER
	case 52:  // BITMAPV2INFOHEADER
	case 56:  // BITMAPV3INFOHEADER
	case 108: // BITMAPV4HEADER
	case 124:
		return Family::Windows; // BITMAPV5HEADER
	default:
		break;
	}
	// OS/2 2.x headers may be cut anywhere after the bit count; missing fields read as 0.
	if (headerSize >= 16 && headerSize <= 64)
		return Family::Os2;
	return std::nullopt;
}

/// The fields every family has, widened to the Windows ones.
struct InfoFields
{
	int64_t width = 0;
	int64_t height = 0;
	uint32_t bitCount = 0;
	uint32_t compression = kRgb;
	uint32_t colorsUsed = 0;
	Masks masks{};
	int masksInHeader = 0;
};

InfoFields ReadInfo(const uint8_t* header, uint32_t headerSize, Family family)
{
	// Zero-extended copy, so fields a short OS/2 header leaves out read as 0.
	std::array<uint8_t, kLargestInfoHeader> h{};
	std::memcpy(h.data(), header, std::min<std::size_t>(headerSize, h.size()));
	InfoFields f;
	if (family == Family::Core) {
		f.width = U16(&h[4]);
		f.height = U16(&h[6]);
		f.bitCount = U16(&h[10]);
		return f;
	}
	f.width = I32(&h[4]);
	f.height = I32(&h[8]);
	f.bitCount = U16(&h[14]);
	f.compression = U32(&h[16]);
	f.colorsUsed = U32(&h[32]);
	if (family == Family::Windows) {
		f.masksInHeader = headerSize >= 56 ? 4 : headerSize >= 52 ? 3 : 0;
		for (int i = 0; i < f.masksInHeader; ++i)
			f.masks[std::size_t(i)] = U32(&h[40 + 4 * std::size_t(i)]);
	}
	return f;
}

/// Pixel encoding from compression and bit count; nullopt for what this reader does not decode
/// (OS/2 Huffman and RLE24, embedded JPEG and PNG, 2 and 64 bits).
std::optional<Encoding> EncodingOf(const InfoFields& f, Family family)
{
	switch (f.compression) {
	case kRgb:
		switch (f.bitCount) {
		case 1:
		case 4:
		case 8:
			return Encoding::Indexed;
		case 16:
			return Encoding::Masked;
		case 24:
			return Encoding::Bgr24;
		case 32:
			return Encoding::Bgra32;
		default:
			return std::nullopt;
		}
	case kRle8:
		return f.bitCount == 8 ? std::optional(Encoding::Rle8) : std::nullopt;
	case kRle4:
		return f.bitCount == 4 ? std::optional(Encoding::Rle4) : std::nullopt;
	case kBitFields:
	case kAlphaBitFields:
		if (family == Family::Windows && (f.bitCount == 16 || f.bitCount == 32))
			return Encoding::Masked;
		return std::nullopt;
	default:
		return std::nullopt;
	}
}

/// Reads the masks that follow the information header; returns the bytes they take, or nullopt
/// when the file ends first.
std::optional<std::size_t> ReadTrailingMasks(std::span<const uint8_t> file, std::size_t at, InfoFields& f)
{
	if (f.compression == kRgb && f.bitCount == 16)
		f.masks = {0x7C00, 0x03E0, 0x001F, 0};
	if (f.compression != kBitFields && f.compression != kAlphaBitFields)
		return 0;
	const int needed = f.compression == kAlphaBitFields ? 4 : 3;
	if (f.masksInHeader >= needed)
		return 0;
	const std::size_t bytes = 4 * std::size_t(needed - f.masksInHeader);
	if (at > file.size() || file.size() - at < bytes)
		return std::nullopt;
	for (int i = f.masksInHeader; i < needed; ++i)
		f.masks[std::size_t(i)] = U32(&file[at + 4 * std::size_t(i - f.masksInHeader)]);
	return bytes;
}

/// The colour table of an indexed file. Its length is the header's count where that is sane,
/// cut short where the pixel offset says the table ends earlier; entries not in the file stay out.
std::optional<std::vector<Rgb>> ReadPalette(std::span<const uint8_t> file, std::size_t tableStart,
											std::optional<uint32_t> pixelOffset, const InfoFields& f, Family family)
{
	const std::size_t entryBytes = family == Family::Core ? 3 : 4;
	std::size_t count = std::size_t{1} << f.bitCount;
	if (family != Family::Core && f.colorsUsed != 0 && f.colorsUsed < count)
		count = f.colorsUsed;
	if (pixelOffset && *pixelOffset > tableStart)
		count = std::min(count, (*pixelOffset - tableStart) / entryBytes);
	if (tableStart > file.size() || (file.size() - tableStart) / entryBytes < count)
		return std::nullopt;
	std::vector<Rgb> palette(count);
	for (std::size_t i = 0; i < count; ++i) {
		const uint8_t* e = &file[tableStart + i * entryBytes];
		palette[i] = Rgb{e[2], e[1], e[0]};
	}
	return palette;
}

bool ContiguousMasks(const Masks& masks)
{
	for (uint32_t m : masks) {
		if (m == 0)
			continue;
		const uint64_t shifted = m >> __builtin_ctz(m);
		if ((shifted & (shifted + 1)) != 0)
			return false;
	}
	return true;
}

} // namespace

std::size_t FileRowBytes(uint32_t width, int bitCount)
{
	return StoredRowBytes(width, bitCount);
}

bool RowsFit(std::size_t fileSize, std::size_t offset, uint32_t width, uint32_t height, int bitCount)
{
	if (offset > fileSize || height == 0)
		return false;
	const std::size_t available = fileSize - offset;
	const std::size_t lastRow = (std::size_t{width} * unsigned(bitCount) + 7) / 8;
	if (lastRow > available)
		return false;
	return std::size_t{height} - 1 <= (available - lastRow) / FileRowBytes(width, bitCount);
}

std::optional<Layout> ParseLayout(std::span<const uint8_t> file)
{
	return ParseLayout(file, file.size());
}

std::optional<Layout> ParseLayout(std::span<const uint8_t> file, std::size_t fileSize)
{
	std::size_t base = 0;
	std::optional<uint32_t> pixelOffset;
	if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') {
		if (file.size() < kFileHeaderBytes)
			return std::nullopt;
		base = kFileHeaderBytes;
		if (const uint32_t off = U32(&file[10]); off != 0)
			pixelOffset = off;
	}
	if (file.size() - base < 4)
		return std::nullopt;
	const uint32_t headerSize = U32(&file[base]);
	const std::optional<Family> family = FamilyOf(headerSize);
	if (!family || file.size() - base < headerSize)
		return std::nullopt;

	InfoFields f = ReadInfo(&file[base], headerSize, *family);
	const std::optional<Encoding> encoding = EncodingOf(f, *family);
	if (!encoding)
		return std::nullopt;
	if (f.width <= 0 || f.width > std::numeric_limits<int32_t>::max() || f.height == 0 ||
		f.height == std::numeric_limits<int32_t>::min())
		return std::nullopt;

	Layout layout;
	layout.width = uint32_t(f.width);
	layout.height = uint32_t(f.height < 0 ? -f.height : f.height);
	layout.topDown = f.height < 0;
	layout.bitCount = int(f.bitCount);
	layout.encoding = *encoding;

	const std::optional<std::size_t> maskBytes = ReadTrailingMasks(file, base + headerSize, f);
	if (!maskBytes)
		return std::nullopt;
	if (*encoding == Encoding::Masked && !ContiguousMasks(f.masks))
		return std::nullopt;
	layout.masks = f.masks;

	const std::size_t tableStart = base + headerSize + *maskBytes;
	std::size_t afterTable = tableStart;
	if (f.bitCount <= 8) {
		auto palette = ReadPalette(file, tableStart, pixelOffset, f, *family);
		if (!palette)
			return std::nullopt;
		afterTable += palette->size() * (*family == Family::Core ? 3 : 4);
		layout.palette = std::move(*palette);
	} else if (*family != Family::Core) {
		// A packed bitmap of more than 8 bits may still carry a colour table for palette displays.
		afterTable += std::size_t{f.colorsUsed} * 4;
	}
	layout.pixelOffset = pixelOffset ? std::size_t{*pixelOffset} : afterTable;
	if (layout.pixelOffset >= fileSize)
		return std::nullopt;
	return layout;
}

} // namespace vestrel::kit::bmp
