#pragma once
// Pictures for the window's still procedure from files, the clipboard and the screen, read by the
// kit's loader as vestrel-cli reads them: format by the first bytes, the same limits.

#include "decode/FailureReason.h"
#include "kit/Picture.h"

#include <QString>

#include <string>
#include <string_view>

class QImage;

namespace vestrel {

/// A picture as loaded (stored rows bottom-up), or why there is none.
struct PictureInput
{
	kit::Picture picture;
	FailureReason reason = FailureReason::None; ///< FileUnreadable, NotAPicture or PictureTooLarge without a picture
	std::string detail;                         ///< the reader's own words, for people who look closer
};

/// Reads a regular file whole (never a folder, FIFO or device, nothing beyond the picture file limit)
/// and decodes it with the kit's loader. A bitmap comes out exactly as the bitmap reader makes it.
PictureInput ReadPictureFile(const QString& path);

/// A picture Qt holds (clipboard, screen grab): transparent parts over white, as the loader shows
/// them, then through the loader as an uncompressed bitmap.
PictureInput PictureFromImage(const QImage& image);

/// The status line's text (string table, untranslated) for a picture that could not be had.
std::u16string_view ReasonStatus(FailureReason reason);

} // namespace vestrel
