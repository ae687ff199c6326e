// libFuzzer entry for one picture format reader, chosen at build time by VESTREL_FUZZ_READER:
// any bytes through the reader, every stored byte of the result read back.

#include "StoredBytes.h"

#include "kit/formats/Readers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
	// A small limit keeps each run fast; the checks against it are the same as at full size.
	const vestrel::kit::LoadLimits limits{std::size_t{8} << 20};
	const vestrel::kit::LoadedPicture loaded =
		vestrel::kit::formats::VESTREL_FUZZ_READER(std::span<const uint8_t>(data, size), limits);
	kit_fuzz::ReadEveryStoredByte(loaded.picture);
	return 0;
}
