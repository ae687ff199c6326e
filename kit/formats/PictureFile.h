#pragma once
// Pictures in the common file formats, decoded from memory into kit pictures.

#include "kit/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kit {

/// The file formats read, told apart by their first bytes.
enum class PictureFormat { Unknown, Bmp, Png, Jpeg, Gif, Pnm, Tiff, WebP };

/// No picture the kit can hold needs a larger file: the pixel limit plus room for headers and tables.
inline constexpr std::size_t kMaxPictureFileBytes = kMaxPixelBytes + (std::size_t{1} << 20);

/// What decoding one file may cost; fuzzers lower the limit so that every run stays fast.
struct LoadLimits
{
	/// The decoded picture, and separately any whole-picture buffer a library needs on the way.
	std::size_t maxPixelBytes = kMaxPixelBytes;
};

/// Why a file gave no picture, for callers that act on the kind rather than show the text.
enum class LoadFailure {
	None,
	NotAPicture, ///< no format read here, or a damaged or unsupported picture
	TooLarge,    ///< beyond the pixel or byte limits
	OutOfMemory, ///< within the limits, but memory ran out
};

/// A decoded picture (stored rows bottom-up; 24 bits, or 8 bits with a grey palette), or why there is none.
struct LoadedPicture
{
	Picture picture;
	PictureFormat format = PictureFormat::Unknown;
	std::string error; ///< empty when the picture was read
	LoadFailure failure = LoadFailure::None;
};

/// The format the first bytes announce; Unknown when none does (headerless bitmaps included).
PictureFormat DetectFormat(std::span<const uint8_t> bytes);

/// The format's usual name: "BMP", "PNG", "JPEG", "GIF", "PNM", "TIFF", "WebP".
std::string_view FormatName(PictureFormat format);

/// The formats read, for help texts and messages.
std::string_view ReadableFormats();

/// Bytes of a file's start that CheckHead looks at.
inline constexpr std::size_t kHeadBytes = std::size_t{64} << 10;

/// A refusal when the first kHeadBytes of a larger file of `fileSize` bytes already show what LoadPicture would
/// say of the whole: no picture in a format read here, or a bitmap beyond the limits. Otherwise a result without
/// error: only the whole file can tell. Saves reading hundreds of megabytes to refuse them.
LoadedPicture CheckHead(std::span<const uint8_t> head, std::size_t fileSize, const LoadLimits& limits = {});

/// Decodes a whole file held in memory, the format chosen by its first bytes. Transparent pixels
/// are shown over white, as a viewer on a white page shows them; animations give their first frame.
LoadedPicture LoadPicture(std::span<const uint8_t> bytes, const LoadLimits& limits = {});

} // namespace kit
