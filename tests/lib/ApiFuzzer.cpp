// libFuzzer entry for the library's memory entry point: any bytes, every field of the result read back.

#include "kit/formats/PictureFile.h"
#include "vestrel/vestrel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
	// Large pictures take seconds to decode, not new paths: they are left to the tests.
	const vestrel::kit::LoadedPicture probe =
		vestrel::kit::LoadPicture({data, size}, vestrel::kit::LoadLimits{std::size_t{1} << 16});
	if (probe.error.kind == vestrel::kit::LoadFailure::TooLarge)
		return 0;
	vestrel_result* result = nullptr;
	const vestrel_status status = vestrel_decode_memory(nullptr, data, size, &result);
	if (!result)
		__builtin_trap();
	const char* reason = vestrel_result_reason(result);
	// Either symbols or a reason, never both, and an error always says why.
	if ((vestrel_result_count(result) == 0) != (reason != nullptr) || (status != VESTREL_OK && !reason))
		__builtin_trap();
	volatile std::size_t sink = reason ? std::strlen(reason) + std::strlen(vestrel_result_detail(result)) : 0;
	for (std::size_t i = 0; i < vestrel_result_count(result); ++i) {
		std::size_t n = 0;
		const char* text = vestrel_result_text(result, i, &n);
		sink = sink + std::strlen(vestrel_result_format(result, i)) + (n ? std::size_t(text[n - 1]) : 0);
		const float* points = vestrel_result_points(result, i, &n);
		for (std::size_t p = 0; p < 2 * n; ++p)
			sink = sink + std::size_t(points[p] >= 0);
	}
	(void)sink;
	vestrel_result_free(result);
	return 0;
}
