// TIFF through libtiff, fed from memory; its whole-picture RGBA reader covers every photometric
// and compression libtiff knows. Only the first page is read.

#include "Canvas.h"
#include "Libtiff.h"
#include "Readers.h"
#include "TiffDirectory.h"

#include "kit/StoredData.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <tiffio.h>

namespace vestrel::kit::formats {

namespace {

constexpr std::string_view kClientName = "picture: ";

struct MemoryFile
{
	std::span<const uint8_t> bytes;
	toff_t position = 0;
	std::string firstError; ///< libtiff's first complaint, the most telling one
};

tmsize_t ReadMemory(thandle_t handle, void* out, tmsize_t wanted)
{
	auto* file = static_cast<MemoryFile*>(handle);
	if (wanted <= 0 || file->position >= file->bytes.size())
		return 0;
	const auto count = std::min<toff_t>(toff_t(wanted), file->bytes.size() - file->position);
	std::memcpy(out, file->bytes.data() + file->position, count);
	file->position += count;
	return tmsize_t(count);
}

tmsize_t RefuseWrite(thandle_t, void*, tmsize_t)
{
	return 0;
}

toff_t SeekMemory(thandle_t handle, toff_t offset, int whence)
{
	auto* file = static_cast<MemoryFile*>(handle);
	const toff_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->bytes.size() : 0;
	file->position = base + offset;
	return file->position;
}

int CloseMemory(thandle_t)
{
	return 0;
}
toff_t MemorySize(thandle_t handle)
{
	return static_cast<MemoryFile*>(handle)->bytes.size();
}
int NoMapping(thandle_t, void**, toff_t*)
{
	return 0;
}
void NoUnmapping(thandle_t, void*, toff_t) {}

int KeepFirstError(TIFF*, void* handle, const char*, const char* format, va_list arguments)
{
	auto* file = static_cast<MemoryFile*>(handle);
	if (file->firstError.empty()) {
		char text[256];
		std::vsnprintf(text, sizeof text, format, arguments);
		// Most messages start with the name given at opening, which says nothing here.
		const std::string_view message(text);
		file->firstError = message.substr(message.rfind(kClientName, 0) == 0 ? kClientName.size() : 0);
	}
	return 1;
}

// Warnings are about tags a reader may ignore; they must not reach the terminal.
int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
	return 1;
}

struct OpenOptions
{
	explicit OpenOptions(const TiffFunctions& lib) : free(lib.TIFFOpenOptionsFree), options(lib.TIFFOpenOptionsAlloc())
	{
	}
	OpenOptions(const OpenOptions&) = delete;
	OpenOptions& operator=(const OpenOptions&) = delete;
	~OpenOptions() { free(options); }

	decltype(&::TIFFOpenOptionsFree) free;
	TIFFOpenOptions* options;
};

struct TiffCloser
{
	decltype(&::TIFFClose) close;
	void operator()(TIFF* tiff) const { close(tiff); }
};

/// How a compression packs its strips; nullopt for those whose data have no bound known here (fax codes, JPEG,
/// LZMA, ZSTD, ...), which need only hold a byte.
std::optional<Packing> PackingOf(uint16_t compression)
{
	switch (compression) {
	case COMPRESSION_NONE:
		return Packing::Raw;
	case COMPRESSION_PACKBITS:
		return Packing::PackBits;
	case COMPRESSION_LZW:
		return Packing::Lzw;
	case COMPRESSION_ADOBE_DEFLATE:
	case COMPRESSION_DEFLATE:
		return Packing::Deflate;
	default:
		return std::nullopt;
	}
}

/// Why the file cannot hold the pixels of the first plane, which the RGBA reader reads whatever else it skips; empty
/// when it may. Each strip or tile needs the bytes its packing needs for what it decodes to, uncompressed ones from
/// their offset to the end of the file, compressed ones within their byte count. libtiff refuses such files too,
/// but only once the picture and its raster exist: a file of a few hundred bytes could make it take a gigabyte first.
std::string MissingPixelData(const TiffFunctions& lib, TIFF* tiff, uint64_t fileSize)
{
	uint16_t compression = COMPRESSION_NONE, samples = 1, planes = PLANARCONFIG_CONTIG;
	lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
	// Old-style JPEG reads its data from where its own tags say; strip sizes of 0 are usual there.
	if (compression == COMPRESSION_OJPEG)
		return {};
	const std::optional<Packing> packing = PackingOf(compression);
	lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
	lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planes);
	uint32_t height = 0, rowsPerStrip = 0;
	lib.TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
	lib.TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
	const bool tiled = lib.TIFFIsTiled(tiff) != 0;
	uint32_t striles = tiled ? lib.TIFFNumberOfTiles(tiff) : lib.TIFFNumberOfStrips(tiff);
	if (planes == PLANARCONFIG_SEPARATE && samples > 0)
		striles /= samples;
	for (uint32_t i = 0; i < striles; ++i) {
		int error = 0;
		const uint64_t offset = lib.TIFFGetStrileOffsetWithErr(tiff, i, &error);
		const uint64_t bytes = lib.TIFFGetStrileByteCountWithErr(tiff, i, &error);
		if (error || bytes == 0 || offset >= fileSize)
			return (tiled ? "tile " : "strip ") + std::to_string(i) + " holds no data";
		if (!packing)
			continue;
		const uint64_t firstRow = uint64_t{i} * rowsPerStrip;
		const uint64_t decoded =
			tiled
				? lib.TIFFTileSize64(tiff)
				: lib.TIFFVStripSize64(
					  tiff, uint32_t(std::min<uint64_t>(rowsPerStrip, height - std::min<uint64_t>(height, firstRow))));
		const uint64_t stored =
			compression == COMPRESSION_NONE ? fileSize - offset : std::min(bytes, fileSize - offset);
		if (!CanHold(stored, decoded, *packing))
			return "the pixel data ends early";
	}
	return {};
}

} // namespace

LoadedPicture ReadTiff(std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	// libtiff reads every tag whole on opening, each within the single-allocation limit below, but their sum
	// only this caps: tags may all point at one large block.
	if (const std::optional<uint64_t> tagBytes = TagValueBytes(bytes); tagBytes && *tagBytes > limits.maxMetadataBytes)
		return Failed("TIFF tags too large (" + std::to_string(*tagBytes >> 20) + " MiB; the limit is " +
						  std::to_string(limits.maxMetadataBytes >> 20) + " MiB)",
					  LoadFailure::TooLarge);
	const OnDemandLibrary<TiffFunctions>& libtiff = Libtiff();
	if (!libtiff.error.empty())
		return Failed("TIFF pictures need " + libtiff.error);
	const TiffFunctions& lib = libtiff.functions;
	MemoryFile file{bytes, 0, {}};
	OpenOptions options(lib);
	if (!options.options)
		return Failed("not enough memory", LoadFailure::OutOfMemory);
	// Strip and tile buffers of a picture within the limit stay below this; tag arrays are small.
	lib.TIFFOpenOptionsSetMaxSingleMemAlloc(options.options, tmsize_t(limits.maxPixelBytes * 2 + (64 << 10)));
	lib.TIFFOpenOptionsSetErrorHandlerExtR(options.options, KeepFirstError, &file);
	lib.TIFFOpenOptionsSetWarningHandlerExtR(options.options, IgnoreWarning, nullptr);
	// "m": never map the file; the bytes are in memory already.
	const std::unique_ptr<TIFF, TiffCloser> tiff(lib.TIFFClientOpenExt("picture", "rm", &file, ReadMemory, RefuseWrite,
																	   SeekMemory, CloseMemory, MemorySize, NoMapping,
																	   NoUnmapping, options.options),
												 TiffCloser{lib.TIFFClose});
	if (!tiff)
		return Damaged("TIFF", file.firstError);
	uint32_t width = 0, height = 0;
	lib.TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
	lib.TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
	char problem[1024] = {};
	if (!lib.TIFFRGBAImageOK(tiff.get(), problem))
		return Unsupported("TIFF", problem);
	uint16_t photometric = 0, samples = 1;
	lib.TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
	lib.TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
	const bool grey = samples == 1 && (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE);
	// libtiff hands out 4 bytes a pixel before they become the picture's; the raster is held to the same limit.
	const uint64_t rasterBytes = uint64_t{width} * height * 4;
	if (LoadedPicture refused = SizeProblem(width, height, grey ? 1 : 3, limits, rasterBytes); refused.error)
		return refused;
	if (LoadedPicture refused = SizeProblem(width, height, 4, limits, rasterBytes); refused.error)
		return refused;
	if (const std::string missing = MissingPixelData(lib, tiff.get(), bytes.size()); !missing.empty())
		return Damaged("TIFF", missing);
	// The raster's pages are touched as libtiff decodes strips into it; the picture is made once they all were.
	const auto raster = std::make_unique_for_overwrite<uint32_t[]>(std::size_t{width} * height);
	// Bottom-left origin: raster row 0 is the bottom row, as in the kit's storage.
	if (!lib.TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.get(), ORIENTATION_BOTLEFT, 1))
		return Damaged("TIFF", file.firstError);
	LoadedPicture result = BlankPicture(width, height, grey, limits);
	if (result.error)
		return result;
	const uint32_t* pixel = raster.get();
	for (uint32_t y = 0; y < height; ++y) {
		uint8_t* row = result.picture.storedRow(y);
		if (grey) {
			for (uint32_t x = 0; x < width; ++x, ++pixel)
				row[x] = uint8_t(TIFFGetR(*pixel));
			continue;
		}
		for (uint32_t x = 0; x < width; ++x, ++pixel, row += 3) {
			// libtiff premultiplies the colour by alpha.
			const auto alpha = uint8_t(TIFFGetA(*pixel));
			row[0] = PremultipliedOverWhite(uint8_t(TIFFGetB(*pixel)), alpha);
			row[1] = PremultipliedOverWhite(uint8_t(TIFFGetG(*pixel)), alpha);
			row[2] = PremultipliedOverWhite(uint8_t(TIFFGetR(*pixel)), alpha);
		}
	}
	return result;
}

} // namespace vestrel::kit::formats
