#pragma once
// The one way in from an input to its symbols, for the command line, the library and the window alike: a file
// (or standard input), the bytes of a picture file, pixels, each read one way, loaded by the kit's loader and
// searched; a refusal of the input comes out as the same Failure as any other.

#include "FindSymbols.h"
#include "InputFile.h"
#include "PixelRows.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vestrel {

/// An input made into a picture to search (stored rows bottom-up), or why it gave none.
struct InputPicture
{
	kit::Picture picture;
	/// None when the picture was had; else why not, in the kit's words (no decoder is asked about an input).
	kit::InputFailure failure;
};

/// Called once an input has been read whole, before its picture is made: a refusal leaves it unmade.
using BeforeLoading = std::function<kit::InputFailure(std::span<const uint8_t> bytes)>;

/// A regular file, or standard input for "-", read as ReadInput reads it and loaded; `beforeTheRest` is called once
/// its head has been looked at, before the rest is read, and `beforeLoading` once all of it has.
InputPicture LoadFile(const std::string& path, const BeforeTheRest& beforeTheRest = {},
					  const BeforeLoading& beforeLoading = {});

/// The bytes of a picture file held in memory, under the same file limit as a file.
InputPicture LoadBytes(std::span<const uint8_t> bytes);

/// Pixels another program holds, copied into a picture within the kit's pixel limit.
InputPicture LoadPixels(const PixelRows& pixels);

/// The symbols of an input had, or the failure that refused it (the reason FailureReason gives the input's with its
/// value): a caller that must act between loading and searching (the command line starts its deadline there) loads
/// first, then comes here.
SearchResult FindInInput(InputPicture&& input, const SearchOptions& options);

/// LoadFile, then the search.
SearchResult FindInFile(const std::string& path, const SearchOptions& options);

/// LoadBytes, then the search.
SearchResult FindInBytes(std::span<const uint8_t> bytes, const SearchOptions& options);

/// LoadPixels, then the search.
SearchResult FindInPixels(const PixelRows& pixels, const SearchOptions& options);

} // namespace vestrel
