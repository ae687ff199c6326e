// GIF through giflib's record-by-record reader: only the first frame is decoded, into a buffer
// whose size is checked first (the all-at-once reader would allocate every frame unchecked).

#include "Canvas.h"
#include "Libgif.h"
#include "Readers.h"

#include "kit/StoredData.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <vector>

namespace vestrel::kit::formats {

namespace {

struct MemoryReader
{
	std::span<const uint8_t> bytes;
	std::size_t position = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* out, int wanted)
{
	auto* reader = static_cast<MemoryReader*>(gif->UserData);
	const std::size_t count =
		std::min<std::size_t>(std::size_t(std::max(wanted, 0)), reader->bytes.size() - reader->position);
	std::memcpy(out, reader->bytes.data() + reader->position, count);
	reader->position += count;
	return int(count);
}

struct GifFile
{
	explicit GifFile(const GifFunctions& functions) : lib(functions) {}
	GifFile(const GifFile&) = delete;
	GifFile& operator=(const GifFile&) = delete;
	~GifFile()
	{
		int error = 0;
		if (gif)
			lib.DGifCloseFile(gif, &error);
	}

	const GifFunctions& lib;
	GifFileType* gif = nullptr;
};

LoadedPicture GifError(const GifFunctions& lib, int code)
{
	const char* text = lib.GifErrorString(code);
	return Damaged("GIF", text ? text : "unknown error");
}

// The transparent colour index of a graphic control block, or -1.
int TransparentIndex(const GifByteType* block)
{
	return block[0] >= 4 && (block[1] & 1) ? block[4] : -1;
}

/// Reads the frame's rows (interlaced ones in their four passes) from the `dataBytes` left in the file and paints
/// its opaque pixels.
LoadedPicture PaintFrame(const GifFunctions& lib, GifFileType* gif, int transparent, std::size_t dataBytes,
						 const LoadLimits& limits)
{
	const GifImageDesc& frame = gif->Image;
	const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
	if (!colours)
		return Damaged("GIF", "no colour table");
	if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0)
		return Damaged("GIF", "frame of no pixels");
	// The picture is the logical screen, grown where the frame reaches past it; the rest shows white.
	const auto width = std::max<uint64_t>(uint64_t(gif->SWidth), uint64_t(frame.Left) + uint64_t(frame.Width));
	const auto height = std::max<uint64_t>(uint64_t(gif->SHeight), uint64_t(frame.Top) + uint64_t(frame.Height));
	if (LoadedPicture refused = SizeProblem(width, height, 3, limits); refused.error)
		return refused;
	// The frame's codes, one index a pixel, must fit in what is left of the file before the picture is made.
	if (!CanHold(dataBytes, uint64_t(frame.Width) * uint64_t(frame.Height), Packing::Lzw))
		return Damaged("GIF", "the pixel data ends early");
	LoadedPicture result = BlankPicture(width, height, false, limits);
	if (result.error)
		return result;

	std::vector<GifPixelType> line(std::size_t(frame.Width));
	struct Pass
	{
		int first, step;
	};
	static constexpr Pass kInterlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
	static constexpr Pass kProgressive[] = {{0, 1}};
	const std::span<const Pass> passes =
		frame.Interlace ? std::span<const Pass>(kInterlaced) : std::span<const Pass>(kProgressive);
	for (const Pass& pass : passes) {
		for (int y = pass.first; y < frame.Height; y += pass.step) {
			if (lib.DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
				return GifError(lib, gif->Error);
			uint8_t* row = TopRow(result.picture, uint32_t(frame.Top + y)) + std::size_t(frame.Left) * 3;
			for (const GifPixelType index : line) {
				if (index != transparent) {
					// Indices past the table's end show black, as the kit shows them in bitmaps.
					const GifColorType colour =
						index < colours->ColorCount ? colours->Colors[index] : GifColorType{0, 0, 0};
					row[0] = colour.Blue;
					row[1] = colour.Green;
					row[2] = colour.Red;
				}
				row += 3;
			}
		}
	}
	return result;
}

} // namespace

LoadedPicture ReadGif(std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	const OnDemandLibrary<GifFunctions>& libgif = Libgif();
	if (!libgif.error.empty())
		return Failed("GIF pictures need " + libgif.error);
	const GifFunctions& lib = libgif.functions;
	MemoryReader reader{bytes};
	GifFile file(lib);
	int error = 0;
	file.gif = lib.DGifOpen(&reader, ReadMemory, &error);
	if (!file.gif)
		return GifError(lib, error);
	int transparent = -1;
	for (;;) {
		GifRecordType record = UNDEFINED_RECORD_TYPE;
		if (lib.DGifGetRecordType(file.gif, &record) == GIF_ERROR)
			return GifError(lib, file.gif->Error);
		if (record == IMAGE_DESC_RECORD_TYPE) {
			if (lib.DGifGetImageDesc(file.gif) == GIF_ERROR)
				return GifError(lib, file.gif->Error);
			return PaintFrame(lib, file.gif, transparent, bytes.size() - reader.position, limits);
		}
		if (record == TERMINATE_RECORD_TYPE)
			return Damaged("GIF", "no picture in the file");
		if (record == EXTENSION_RECORD_TYPE) {
			int code = 0;
			GifByteType* block = nullptr;
			if (lib.DGifGetExtension(file.gif, &code, &block) == GIF_ERROR)
				return GifError(lib, file.gif->Error);
			if (code == GRAPHICS_EXT_FUNC_CODE && block)
				transparent = TransparentIndex(block);
			while (block) {
				if (lib.DGifGetExtensionNext(file.gif, &block) == GIF_ERROR)
					return GifError(lib, file.gif->Error);
			}
		}
	}
}

} // namespace vestrel::kit::formats
