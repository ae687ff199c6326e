#pragma once
// Reading one input (a file, or standard input) whole into memory, without ever blocking on what is not a file.

#include "kit/InputReason.h"
#include "kit/formats/PictureFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vestrel {

/// The bytes of one input, or why it cannot be read.
struct InputBytes
{
	std::vector<uint8_t> bytes;
	/// None when read; else FileUnreadable, PictureTooLarge for a file beyond any picture's size, or what
	/// the file's start already shows; the detail is the message for people.
	kit::InputFailure failure;
};

/// What the caller makes of an input's head.
struct HeadVerdict
{
	kit::InputFailure refusal; ///< when set, the rest is not read and this is the input's failure
	/// The most the whole input may hold; a longer one is refused with `beyond`, or FileTooLarge() when that is none.
	std::size_t mostBytes = kit::kMaxPictureFileBytes;
	kit::InputFailure beyond = {};
};

/// Called when a file's head is read and does not refuse it, before the rest is read: the moment to judge what the
/// whole will cost. A named file comes with the directory a TIFF keeps beyond its head; standard input, whose size
/// shows only at its end, gives the most it may hold.
using BeforeTheRest = std::function<HeadVerdict(const kit::FileHead& head)>;

/// The loader's refusal as a failure of the input: the reason kit::ReasonOf gives, the loader's words the detail.
kit::InputFailure RefusalOf(const kit::LoadError& error);

/// The refusal of bytes beyond any picture file's size, with the limit in words.
kit::InputFailure FileTooLarge();

/// Reads a regular file, or standard input for "-", whole (up to the picture file limit).
/// Folders, FIFOs, devices and sockets are refused without reading from them; a large file, or standard input,
/// whose start shows it is no picture, or too large a bitmap, is refused before the rest is read.
InputBytes ReadInput(const std::string& path, const BeforeTheRest& beforeTheRest = {});

} // namespace vestrel
