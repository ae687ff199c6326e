/*
 * Copies true-colour rows that need no channel conversion, after checking that the file holds them
 * all. The 24-bit path places each row itself, while the 32-bit path converts the whole block in
 * one call.
 */
#include "Decoders.h"

#include <cstring>

namespace vestrel::kit::bmp {

Picture DecodeBgr24(const Layout& layout, std::span<const uint8_t> file)
{
	if (!RowsFit(file.size(), layout.pixelOffset, layout.width, layout.height, 24))
		return {};
	Picture picture = Picture::CreateForOverwrite(layout.width, layout.height);
	if (picture.empty())
		return {};
	const std::size_t fileRow = FileRowBytes(layout.width, 24);
	const std::size_t used = std::size_t{layout.width} * 3;
	for (uint32_t r = 0; r < layout.height; ++r)
		std::memcpy(picture.storedRow(StoredRowFor(layout, r)), &file[layout.pixelOffset + r * fileRow], used);
	return picture;
}

Picture DecodeBgra32(const Layout& layout, std::span<const uint8_t> file)
{
	if (!RowsFit(file.size(), layout.pixelOffset, layout.width, layout.height, 32))
		return {};
	Picture picture =
		Picture::FromBgra32(&file[layout.pixelOffset], layout.width, layout.height, std::size_t{layout.width} * 4);
	// The block was taken in file order, so only a top-down file needs its rows reversed.
	if (layout.topDown)
		picture.Flip();
	return picture;
}

} // namespace vestrel::kit::bmp
