/*
 * Turns a path, a block of bytes or raw pixels into an InputPicture, then searches it. Each loader
 * hands back either a picture or a failure, and FindInInput alone tests that failure before
 * searching, so the FindIn shortcuts merely chain a loader to it.
 */
#include "FindInInput.h"

#include "kit/formats/PictureFile.h"

#include <utility>

namespace vestrel {

namespace {

InputPicture Refused(kit::InputFailure failure)
{
	return {{}, std::move(failure)};
}

InputPicture Loaded(std::span<const uint8_t> bytes)
{
	kit::LoadedPicture loaded = kit::LoadPicture(bytes);
	return {std::move(loaded.picture), RefusalOf(loaded.error)};
}

} // namespace

InputPicture LoadFile(const std::string& path, const BeforeTheRest& beforeTheRest, const BeforeLoading& beforeLoading)
{
	// The file's bytes go as soon as the picture is made: they are as large as it is.
	const InputBytes input = ReadInput(path, beforeTheRest);
	// Tested before the callback, so beforeLoading never sees the bytes of a failed read.
	if (input.failure)
		return Refused(input.failure);
	if (beforeLoading)
		if (kit::InputFailure refused = beforeLoading(input.bytes))
			return Refused(std::move(refused));
	return Loaded(input.bytes);
}

InputPicture LoadBytes(std::span<const uint8_t> bytes)
{
	// Exactly kMaxPictureFileBytes still passes; one byte more is refused before the loader runs.
	if (bytes.size() > kit::kMaxPictureFileBytes)
		return Refused(FileTooLarge());
	return Loaded(bytes);
}

InputPicture LoadPixels(const PixelRows& pixels)
{
	// Every layout but Grey8 is sized as 24 bits a pixel.
	const int bits = pixels.layout == PixelLayout::Grey8 ? 8 : 24;
	if (!kit::Picture::CanCreate(pixels.width, pixels.height, bits, false))
		return Refused({kit::InputReason::PictureTooLarge, "picture too large (" + std::to_string(pixels.width) + "x" +
															   std::to_string(pixels.height) + " pixels)"});
	kit::Picture picture = PictureOf(pixels);
	// CanCreate has already accepted the size, so an empty picture is reported as lack of memory,
	// under the same reason.
	if (picture.empty())
		return Refused({kit::InputReason::PictureTooLarge, "not enough memory for the picture"});
	return {std::move(picture), {}};
}

SearchResult FindInInput(InputPicture&& input, const SearchOptions& options)
{
	// A refused input returns with no symbols and no attempts; the options go unused.
	if (input.failure) {
		SearchResult refused;
		// FailureReason takes the kit's input reasons with their values.
		refused.failure = {FailureReason(input.failure.reason), std::move(input.failure.detail)};
		return refused;
	}
	return FindSymbols(std::move(input.picture), options);
}

SearchResult FindInFile(const std::string& path, const SearchOptions& options)
{
	return FindInInput(LoadFile(path), options);
}

SearchResult FindInBytes(std::span<const uint8_t> bytes, const SearchOptions& options)
{
	return FindInInput(LoadBytes(bytes), options);
}

SearchResult FindInPixels(const PixelRows& pixels, const SearchOptions& options)
{
	return FindInInput(LoadPixels(pixels), options);
}

} // namespace vestrel
