#include "BmpReader.h"

#include "bmp/BmpLayout.h"
#include "bmp/Decoders.h"

#include "FileLimits.h"
#include "platform/RegularFile.h"

#include <new>
#include <optional>
#include <vector>

namespace vestrel::kit {

Picture LoadBmp(std::span<const uint8_t> file)
{
	using namespace bmp;
	try {
		const std::optional<Layout> layout = ParseLayout(file);
		if (!layout)
			return {};
		switch (layout->encoding) {
		case Encoding::Indexed:
			return DecodeIndexed(*layout, file);
		case Encoding::Rle8:
		case Encoding::Rle4:
			return DecodeRle(*layout, file);
		case Encoding::Masked:
			return DecodeMasked(*layout, file);
		case Encoding::Bgr24:
			return DecodeBgr24(*layout, file);
		case Encoding::Bgra32:
			return DecodeBgra32(*layout, file);
		}
	} catch (const std::bad_alloc&) {
	}
	return {};
}

// For tests and benchmarks, which name bitmaps by their files: the programs read every file through search/'s
// door, which also refuses a large file by its head before reading the rest.
Picture LoadBmp(const std::filesystem::path& path)
{
	const vestrel::OpenedFile opened = vestrel::OpenRegularFile(path);
	if (!opened.error.empty() || opened.size > kMaxPictureFileBytes)
		return {};
	std::vector<uint8_t> bytes;
	try {
		bytes.reserve(opened.size + 1);
		if (!vestrel::ReadUpTo(opened.file.get(), opened.size, bytes).empty())
			return {};
	} catch (const std::bad_alloc&) {
		return {};
	}
	return LoadBmp(std::span<const uint8_t>(bytes));
}

} // namespace vestrel::kit
