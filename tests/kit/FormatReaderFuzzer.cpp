// libFuzzer entry for one picture format reader, chosen at build time by VESTREL_FUZZ_READER:
// any bytes through the reader, every stored byte of the result read back.

#include "kit/formats/Readers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
	// A small limit keeps each run fast; the checks against it are the same as at full size.
	const kit::LoadLimits limits{std::size_t{8} << 20};
	const kit::LoadedPicture loaded = kit::formats::VESTREL_FUZZ_READER(std::span<const uint8_t>(data, size), limits);
	const kit::Picture& picture = loaded.picture;
	if (picture.empty())
		return 0;
	unsigned sum = 0;
	const std::size_t bytes = picture.stride() * picture.height();
	for (std::size_t i = 0; i < bytes; ++i)
		sum += picture.bits()[i];
	volatile unsigned sink = sum;
	(void)sink;
	return 0;
}
