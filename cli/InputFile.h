#pragma once
// Reading one command-line input whole into memory, without ever blocking on what is not a file.

#include "decode/FailureReason.h"
#include "kit/formats/PictureFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vestrel::cli {

/// The bytes of one input, or why it cannot be read.
struct InputBytes
{
	std::vector<uint8_t> bytes;
	/// None when read; else FileUnreadable, PictureTooLarge for a file beyond any picture's size, or what
	/// the file's start already shows; the detail is the message for people.
	Failure failure;
};

/// Why a file gave no picture, in the decode chain's words.
FailureReason LoadReason(kit::LoadFailure failure);

/// Reads a regular file, or standard input for "-", whole (up to the picture file limit).
/// Folders, FIFOs, devices and sockets are refused without reading from them; a large file whose start
/// shows it is no picture, or too large a bitmap, is refused before the rest is read.
InputBytes ReadInput(const std::string& path);

} // namespace vestrel::cli
