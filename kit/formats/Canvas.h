#pragma once
// What every format reader does with the picture it fills: size checks, new pictures, rows, alpha.

#include "PictureFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vestrel::kit::formats {

/// A failed result when a picture of width × height at `bytesPerPixel` has no pixels or exceeds the limit, else
/// one without error. Called before anything of that size is allocated, so a lying header costs nothing. A refusal
/// declares the size, with `readerBytes`, what the reader would hold beside the picture (DeclaredSize).
LoadedPicture SizeProblem(uint64_t width, uint64_t height, unsigned bytesPerPixel, const LoadLimits& limits,
						  uint64_t readerBytes = 0);

/// The picture a reader fills: 24 bits and every pixel white (what shows through transparent or
/// missing parts), or with `grey` 8 bits whose palette entry i is (i, i, i). The error is set
/// instead when the size is refused (declaring `readerBytes` as SizeProblem does) or memory runs out.
LoadedPicture BlankPicture(uint64_t width, uint64_t height, bool grey, const LoadLimits& limits,
						   uint64_t readerBytes = 0);

/// The 24-bit picture a reader fills as its file's data arrive, refused as BlankPicture refuses one: no page of it is
/// touched before a row is written, so that a file whose data end early costs only the rows it held. Every pixel
/// is the reader's to write; WhiteAround finishes it.
LoadedPicture UnfilledPicture(uint64_t width, uint64_t height, const LoadLimits& limits, uint64_t readerBytes = 0);

/// Finishes an unfilled picture once the frame at (x, y) from the top, width × height, is painted: the rest shows
/// white, the row padding as BlankPicture leaves it.
void WhiteAround(Picture& picture, uint32_t x, uint32_t y, uint32_t width, uint32_t height);

/// Row y counted from the top of the picture as seen; the kit stores rows bottom-up.
inline uint8_t* TopRow(Picture& picture, uint32_t y)
{
	return picture.storedRow(picture.height() - 1 - y);
}

/// One channel of a straight-alpha pixel as shown over white.
inline uint8_t OverWhite(uint8_t channel, uint8_t alpha)
{
	return uint8_t((unsigned{channel} * alpha + 255u * (255u - alpha) + 127u) / 255u);
}
/// One channel of a premultiplied-alpha pixel as shown over white.
inline uint8_t PremultipliedOverWhite(uint8_t channel, uint8_t alpha)
{
	const unsigned value = unsigned{channel} + 255u - alpha;
	return uint8_t(value > 255u ? 255u : value);
}

/// Result for a file whose data the reader could not decode: "damaged PNG picture: detail".
LoadedPicture Damaged(std::string_view format, std::string_view detail = {});
/// Result for a valid file that uses something not read: "unsupported TIFF picture: detail".
LoadedPicture Unsupported(std::string_view format, std::string_view detail);
/// Result carrying a reason as it is.
LoadedPicture Failed(std::string reason, LoadFailure failure = LoadFailure::NotAPicture);

} // namespace vestrel::kit::formats
