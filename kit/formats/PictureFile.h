#pragma once
// Pictures in the common file formats, decoded from memory into kit pictures.

#include "kit/FileLimits.h"
#include "kit/InputReason.h"
#include "kit/Picture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vestrel::kit {

/// The file formats read, told apart by their first bytes.
enum class PictureFormat { Unknown, Bmp, Png, Jpeg, Gif, Pnm, Tiff, WebP };

/// What a reader may allocate for anything that is not pixels (a PNG chunk libpng keeps, libtiff's tag arrays
/// together): real files need kilobytes, and a file that needs more is refused rather than believed.
inline constexpr std::size_t kMaxMetadataBytes = std::size_t{8} << 20;

/// What decoding one file may cost; fuzzers lower the limit so that every run stays fast.
struct LoadLimits
{
	/// The decoded picture, and separately any whole-picture buffer a library needs on the way.
	std::size_t maxPixelBytes = kMaxPixelBytes;
	/// Headers, tables and chunks beside the pixels.
	std::size_t maxMetadataBytes = kMaxMetadataBytes;
};

/// Why a file gave no picture, for callers that act on the kind rather than show the text.
enum class LoadFailure {
	None,
	NotAPicture, ///< no format read here, or a damaged or unsupported picture
	TooLarge,    ///< beyond the pixel or byte limits
	OutOfMemory, ///< within the limits, but memory ran out
};

/// A picture's size as its header declares it, before anything of that size is allocated, and what its reader will
/// hold beside it: what decoding the file costs.
struct DeclaredSize
{
	uint64_t width = 0;
	uint64_t height = 0;
	unsigned bytesPerPixel = 0; ///< of the kit's picture: 1 grey, 3 colour
	/// What the reader holds beside the picture at its peak: whole-picture buffers (TIFF's RGBA raster, an interlaced
	/// PNG's rows with alpha, a progressive JPEG's coefficients, a WebP's BGRA or lossless pixels) and the largest
	/// strip or rows a library decodes at once.
	uint64_t readerBytes = 0;

	/// The bytes the decoded picture takes (rows unpadded; a few per row more or less do not matter here).
	uint64_t PixelBytes() const { return width * height * bytesPerPixel; }
};

/// Why a file gave no picture, as one value: the kind for callers that act on it, the text for people.
struct LoadError
{
	LoadFailure kind = LoadFailure::None;
	std::string text; ///< empty when the picture was read

	/// Whether the file gave no picture.
	explicit operator bool() const { return !text.empty(); }
};

/// The loader's refusal as an input reason, the one place its kinds become reasons: beyond the limits or out of
/// memory is PictureTooLarge, anything else NotAPicture; None when the picture was read.
inline InputReason ReasonOf(const LoadError& error)
{
	if (!error)
		return InputReason::None;
	const bool tooLarge = error.kind == LoadFailure::TooLarge || error.kind == LoadFailure::OutOfMemory;
	return tooLarge ? InputReason::PictureTooLarge : InputReason::NotAPicture;
}

/// A decoded picture (stored rows bottom-up; 24 bits, or 8 bits with a grey palette), or why there is none.
struct LoadedPicture
{
	Picture picture;
	PictureFormat format = PictureFormat::Unknown;
	LoadError error;
	DeclaredSize declared; ///< with TooLarge: the size the header asked for
};

/// The format the first bytes announce; Unknown when none does (headerless bitmaps included).
PictureFormat DetectFormat(std::span<const uint8_t> bytes);

/// The format's usual name: "BMP", "PNG", "JPEG", "GIF", "PNM", "TIFF", "WebP".
std::string_view FormatName(PictureFormat format);

/// The formats read, for help texts and messages.
std::string_view ReadableFormats();

/// A refusal when the first kHeadBytes of a larger file of `fileSize` bytes (for a stream, the most it may hold)
/// already show what LoadPicture would say of the whole: no picture in a format read here, or a header declaring a
/// picture beyond the limits. Otherwise a result without error: only the whole file can tell. Saves reading hundreds
/// of megabytes to refuse them, and a stream that would never end.
LoadedPicture CheckHead(std::span<const uint8_t> head, std::size_t fileSize, const LoadLimits& limits = {});

/// What is known of a file before the rest of it is read.
struct FileHead
{
	std::span<const uint8_t> bytes; ///< its first bytes
	std::size_t fileSize = 0;       ///< for a stream, the most it may hold
	/// Bytes read at DirectoryOffset, where a format declares the size further on; empty when none were.
	std::span<const uint8_t> directory = {};
	uint64_t directoryOffset = 0;
};

/// Where, beyond the head, a file declares its picture's size: a TIFF's first directory, which writers often put
/// after the pixels. nullopt when the head holds it, or the format keeps it nowhere else. kHeadBytes read there are
/// enough for PeekSize.
std::optional<uint64_t> DirectoryOffset(std::span<const uint8_t> head);

/// The size the head (and the directory read beyond it) declares, read by the format's own reader as far as its size
/// check; nullopt when they do not show it (JPEG markers longer than the head, no picture). Lets a caller judge what
/// decoding will cost before reading the rest.
std::optional<DeclaredSize> PeekSize(const FileHead& head);
/// The same from the head of a file of `fileSize` bytes alone.
std::optional<DeclaredSize> PeekSize(std::span<const uint8_t> head, std::size_t fileSize);

/// Decodes a whole file held in memory, the format chosen by its first bytes. Transparent pixels
/// are shown over white, as a viewer on a white page shows them; animations give their first frame.
LoadedPicture LoadPicture(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

} // namespace vestrel::kit
