#include "Decoders.h"

#include <cstring>

namespace vestrel::kit::bmp {

Picture DecodeIndexed(const Layout& layout, std::span<const uint8_t> file)
{
	if (!RowsFit(file.size(), layout.pixelOffset, layout.width, layout.height, layout.bitCount))
		return {};
	Picture picture = Picture::CreatePalette(layout.width, layout.height, layout.bitCount, layout.palette);
	if (picture.empty())
		return {};
	// The picture keeps rows as the file does (same bit order, same padding), so rows copy whole.
	const std::size_t fileRow = FileRowBytes(layout.width, layout.bitCount);
	const std::size_t used = (std::size_t{layout.width} * unsigned(layout.bitCount) + 7) / 8;
	for (uint32_t r = 0; r < layout.height; ++r)
		std::memcpy(picture.storedRow(StoredRowFor(layout, r)), &file[layout.pixelOffset + r * fileRow], used);
	return picture;
}

} // namespace vestrel::kit::bmp
