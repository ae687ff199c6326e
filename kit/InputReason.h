#pragma once
// Why an input gives no picture to look at: the reasons that come before any decoding, stated beside the loader.

#include <string>
#include <string_view>

namespace vestrel::kit {

/// Why a file, a buffer or pixels gave no picture. Decoding's FailureReason begins with these values, so that a
/// reader of inputs never needs the decoder's words for them.
enum class InputReason {
	None,            ///< a picture was had
	FileUnreadable,  ///< the file could not be opened or read
	NotAPicture,     ///< no picture in a format read here, or a damaged or unsupported one
	PictureTooLarge, ///< beyond the picture limits, or too large for the memory there is
};

/// The stable name scripts see ("file-unreadable", ...), the same in the command line's JSON and the library's
/// status names; empty for None.
constexpr std::string_view InputReasonName(InputReason reason)
{
	switch (reason) {
	case InputReason::FileUnreadable:
		return "file-unreadable";
	case InputReason::NotAPicture:
		return "not-a-picture";
	case InputReason::PictureTooLarge:
		return "picture-too-large";
	case InputReason::None:
		break;
	}
	return "";
}

/// Why an input gave no picture, with the words of the part that refused it. No reason means a picture was had.
struct InputFailure
{
	InputReason reason = InputReason::None;
	std::string detail; ///< what the reader of the file or the loader said, for people

	/// Whether the input was refused.
	explicit operator bool() const { return reason != InputReason::None; }
	friend bool operator==(const InputFailure&, const InputFailure&) = default;
};

} // namespace vestrel::kit
