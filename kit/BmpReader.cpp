#include "BmpReader.h"

#include "bmp/BmpLayout.h"
#include "bmp/Decoders.h"

#include "FileLimits.h"
#include "platform/RegularFile.h"

#include <new>
#include <optional>
#include <vector>

namespace kit {

namespace {

/// Whether the first bytes of a large file are a bitmap's headers for a size the kit can hold: a file that is no
/// bitmap, or one too large, is refused before the rest of it is read.
bool HeadersAllowReading(std::span<const uint8_t> head, std::size_t size)
{
	const std::optional<bmp::Layout> layout = bmp::ParseLayout(head, size);
	return layout && uint64_t{layout->width} * layout->height <= kMaxPixels;
}

} // namespace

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

// Read as every picture file is (platform's RegularFile), so that a FIFO or device chosen by mistake never blocks.
Picture LoadBmp(const std::filesystem::path& path)
{
	const vestrel::OpenedFile opened = vestrel::OpenRegularFile(path);
	if (!opened.error.empty() || opened.size > kMaxPictureFileBytes)
		return {};
	std::vector<uint8_t> bytes;
	try {
		bytes.reserve(opened.size + 1);
		if (!vestrel::ReadUpTo(opened.file.get(), kHeadBytes, bytes).empty())
			return {};
		if (opened.size > kHeadBytes && !HeadersAllowReading(bytes, opened.size))
			return {};
		if (!vestrel::ReadUpTo(opened.file.get(), opened.size, bytes).empty())
			return {};
	} catch (const std::bad_alloc&) {
		return {};
	}
	return LoadBmp(std::span<const uint8_t>(bytes));
}

} // namespace kit
