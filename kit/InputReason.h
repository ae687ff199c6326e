#pragma once
// Why an input gives no picture to look at: the reasons that come before any decoding, stated beside the loader.

namespace kit {

/// Why a file, a buffer or pixels gave no picture. Decoding's FailureReason begins with these values, so that a
/// reader of inputs never needs the decoder's words for them.
enum class InputReason {
	None,            ///< a picture was had
	FileUnreadable,  ///< the file could not be opened or read
	NotAPicture,     ///< no picture in a format read here, or a damaged or unsupported one
	PictureTooLarge, ///< beyond the picture limits, or too large for the memory there is
};

} // namespace kit
