#include "PictureFile.h"

#include "Canvas.h"
#include "Readers.h"
#include "TiffDirectory.h"

#include "kit/BmpReader.h"
#include "kit/bmp/BmpLayout.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>

namespace vestrel::kit {

namespace {

/// Bytes at the start of the file and, for containers, more bytes further on.
struct Signature
{
	PictureFormat format;
	std::string_view bytes;
	std::string_view more = {};
	std::size_t moreOffset = 0;
};

// Several signatures may name one format; "RIFF" alone could be any RIFF file.
constexpr std::array kSignatures{
	Signature{PictureFormat::Bmp, "BM"},
	Signature{PictureFormat::Png, "\x89PNG\r\n\x1a\n"},
	Signature{PictureFormat::Jpeg, "\xFF\xD8\xFF"},
	Signature{PictureFormat::Gif, "GIF87a"},
	Signature{PictureFormat::Gif, "GIF89a"},
	Signature{PictureFormat::Tiff, std::string_view("II*\0", 4)},
	Signature{PictureFormat::Tiff, std::string_view("MM\0*", 4)},
	Signature{PictureFormat::Tiff, std::string_view("II+\0", 4)}, // BigTIFF
	Signature{PictureFormat::Tiff, std::string_view("MM\0+", 4)},
	Signature{PictureFormat::WebP, "RIFF", "WEBP", 8},
};

bool HasAt(std::span<const uint8_t> bytes, std::size_t offset, std::string_view expected)
{
	return bytes.size() >= offset + expected.size() &&
		   std::equal(expected.begin(), expected.end(), bytes.begin() + std::ptrdiff_t(offset),
					  [](char a, uint8_t b) { return uint8_t(a) == b; });
}

bool IsPnm(std::span<const uint8_t> bytes)
{
	return bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' &&
		   (bytes[2] == ' ' || bytes[2] == '\t' || bytes[2] == '\n' || bytes[2] == '\r' || bytes[2] == '#');
}

/// Bytes a pixel of the bitmap takes in the kit: palette indices one, colours three, and an alpha plane one more.
unsigned BitmapBytesPerPixel(const bmp::Layout& layout)
{
	const bool palette = layout.encoding == bmp::Encoding::Indexed || layout.encoding == bmp::Encoding::Rle8 ||
						 layout.encoding == bmp::Encoding::Rle4;
	const bool alpha =
		layout.encoding == bmp::Encoding::Bgra32 || (layout.encoding == bmp::Encoding::Masked && layout.masks[3] != 0);
	return palette ? 1 : alpha ? 4 : 3;
}

/// The refusal of a bitmap's size, or a result without error.
LoadedPicture BitmapSizeProblem(const bmp::Layout& layout, const LoadLimits& limits)
{
	LoadedPicture refused = formats::SizeProblem(layout.width, layout.height, BitmapBytesPerPixel(layout), limits);
	if (refused.error.kind != LoadFailure::TooLarge)
		return {};
	return refused;
}

LoadedPicture NotAPicture()
{
	return formats::Failed("not a picture in a format read here (" + std::string(ReadableFormats()) + ")");
}

LoadedPicture ReadBmp(std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	LoadedPicture result;
	result.picture = LoadBmp(bytes);
	if (!result.picture.empty())
		return result;
	// The bitmap reader only says no; its headers tell whether the size was the reason.
	if (const std::optional<bmp::Layout> layout = bmp::ParseLayout(bytes))
		if (LoadedPicture refused = BitmapSizeProblem(*layout, limits); refused.error)
			return refused;
	return formats::Failed("damaged or unsupported BMP picture");
}

/// What the format's own reader says of the bytes with room for no pixel at all: it stops at its size check, before
/// anything of that size is allocated, and names the size it refused (LoadedPicture::declared).
LoadedPicture SizeCheck(std::span<const uint8_t> bytes, std::size_t maxMetadataBytes)
{
	return LoadPicture(bytes, LoadLimits{1, maxMetadataBytes});
}

/// The refusal of the size a head declares, in the words its reader would refuse it with; none when the head does
/// not show it or the size is within the limits.
LoadedPicture DeclaredSizeProblem(std::span<const uint8_t> head, const LoadLimits& limits)
{
	const LoadedPicture checked = SizeCheck(head, limits.maxMetadataBytes);
	const DeclaredSize& size = checked.declared;
	if (checked.error.kind != LoadFailure::TooLarge || size.width == 0)
		return {};
	return formats::SizeProblem(size.width, size.height, size.bytesPerPixel, limits, size.readerBytes);
}

LoadedPicture ReadAs(PictureFormat format, std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	switch (format) {
	case PictureFormat::Bmp:
		return ReadBmp(bytes, limits);
	case PictureFormat::Png:
		return formats::ReadPng(bytes, limits);
	case PictureFormat::Jpeg:
		return formats::ReadJpeg(bytes, limits);
	case PictureFormat::Gif:
		return formats::ReadGif(bytes, limits);
	case PictureFormat::Pnm:
		return formats::ReadPnm(bytes, limits);
	case PictureFormat::Tiff:
		return formats::ReadTiff(bytes, limits);
	case PictureFormat::WebP:
		return formats::ReadWebP(bytes, limits);
	case PictureFormat::Unknown:
		break;
	}
	// Bitmaps without their file header have no signature; the kit's reader knows them by their layout.
	LoadedPicture result;
	result.picture = LoadBmp(bytes);
	if (result.picture.empty())
		result = NotAPicture();
	else
		result.format = PictureFormat::Bmp;
	return result;
}

} // namespace

PictureFormat DetectFormat(std::span<const uint8_t> bytes)
{
	for (const Signature& signature : kSignatures)
		if (HasAt(bytes, 0, signature.bytes) && HasAt(bytes, signature.moreOffset, signature.more))
			return signature.format;
	return IsPnm(bytes) ? PictureFormat::Pnm : PictureFormat::Unknown;
}

std::string_view FormatName(PictureFormat format)
{
	// In the order of the enumeration.
	static constexpr std::array<std::string_view, 8> kNames{"unknown", "BMP", "PNG",  "JPEG",
															"GIF",     "PNM", "TIFF", "WebP"};
	const auto index = std::size_t(format);
	return index < kNames.size() ? kNames[index] : kNames[0];
}

std::string_view ReadableFormats()
{
	return "BMP, PNG, JPEG, GIF, PBM/PGM/PPM, TIFF, WebP";
}

LoadedPicture CheckHead(std::span<const uint8_t> head, std::size_t fileSize, const LoadLimits& limits)
{
	if (head.size() < kHeadBytes || fileSize <= head.size())
		return {};
	const PictureFormat format = DetectFormat(head);
	if (format != PictureFormat::Unknown && format != PictureFormat::Bmp)
		return DeclaredSizeProblem(head, limits);
	// Bitmaps, with or without their file header, are known by headers that lie well inside the head.
	const std::optional<bmp::Layout> layout = bmp::ParseLayout(head, fileSize);
	if (layout)
		return BitmapSizeProblem(*layout, limits);
	return format == PictureFormat::Unknown ? NotAPicture() : LoadedPicture{};
}

std::optional<uint64_t> DirectoryOffset(std::span<const uint8_t> head)
{
	if (DetectFormat(head) != PictureFormat::Tiff)
		return std::nullopt;
	const std::optional<uint64_t> offset = formats::FirstDirectoryOffset(head);
	// The head holds a directory that starts within it: entries beyond it, in the few files that have thousands,
	// only lower the estimate to libtiff's defaults.
	if (!offset || *offset < head.size())
		return std::nullopt;
	return offset;
}

std::optional<DeclaredSize> PeekSize(const FileHead& head)
{
	const PictureFormat format = DetectFormat(head.bytes);
	if (format == PictureFormat::Bmp || format == PictureFormat::Unknown) {
		const std::optional<bmp::Layout> layout =
			bmp::ParseLayout(head.bytes, std::max(head.fileSize, head.bytes.size()));
		if (!layout)
			return std::nullopt;
		return DeclaredSize{layout->width, layout->height, BitmapBytesPerPixel(*layout)};
	}
	// The directory often follows the pixels, beyond the head: what it declares is read apart from libtiff.
	if (format == PictureFormat::Tiff)
		return formats::DeclaredTiffSize(head);
	const LoadedPicture refused = SizeCheck(head.bytes, kMaxMetadataBytes);
	if (refused.error.kind == LoadFailure::TooLarge && refused.declared.width != 0)
		return refused.declared;
	return std::nullopt;
}

std::optional<DeclaredSize> PeekSize(std::span<const uint8_t> head, std::size_t fileSize)
{
	return PeekSize(FileHead{head, fileSize});
}

LoadedPicture LoadPicture(std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	if (bytes.empty())
		return formats::Failed("empty file");
	const PictureFormat format = DetectFormat(bytes);
	LoadedPicture result;
	try {
		result = ReadAs(format, bytes, limits);
	} catch (const std::bad_alloc&) {
		result = formats::Failed("not enough memory", LoadFailure::OutOfMemory);
	}
	if (!result.error && format != PictureFormat::Unknown)
		result.format = format;
	if (result.error) {
		result.picture = Picture();
		if (result.error.kind == LoadFailure::None)
			result.error.kind = LoadFailure::NotAPicture;
	}
	return result;
}

} // namespace vestrel::kit
