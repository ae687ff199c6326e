// PNG through libpng's row reader, so that its limits are set before the first chunk is read: every chunk but
// the pixels, the palette and the transparency is skipped unread (text, ICC profiles and private chunks cost
// nothing however many or large), and no chunk may ask for more than the metadata budget. libpng reports errors
// by a long jump, so everything it may jump over is plain data or lives in the job object outside the jumping frame.

#include "Canvas.h"
#include "Libpng.h"
#include "Readers.h"

#include "kit/StoredData.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vestrel::kit::formats {

namespace {

/// The decoder and all it writes into, destroyed after any long jump has landed.
struct PngJob
{
	explicit PngJob(const PngFunctions& functions) : lib(functions) {}
	PngJob(const PngJob&) = delete;
	PngJob& operator=(const PngJob&) = delete;
	~PngJob() { lib.png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }

	const PngFunctions& lib;
	png_structp png = nullptr;
	png_infop info = nullptr;
	std::span<const uint8_t> bytes;
	std::size_t position = 0;
	char message[256] = {};
	LoadedPicture result;
	std::vector<uint8_t> rows; ///< rows with alpha before they are shown over white
};

// libpng calls back only once it is loaded.
[[noreturn]] void OnError(png_structp png, png_const_charp message)
{
	const PngFunctions& lib = Libpng().functions;
	auto* job = static_cast<PngJob*>(lib.png_get_error_ptr(png));
	std::snprintf(job->message, sizeof job->message, "%s", message);
	lib.png_longjmp(png, 1);
	std::abort(); // png_longjmp never returns, which its pointer cannot say
}

// Warnings concern chunks a reader may ignore; they must not reach the terminal.
void OnWarning(png_structp, png_const_charp) {}

void ReadMemory(png_structp png, png_bytep out, std::size_t wanted)
{
	const PngFunctions& lib = Libpng().functions;
	auto* job = static_cast<PngJob*>(lib.png_get_io_ptr(png));
	if (wanted > job->bytes.size() - job->position)
		lib.png_error(png, "the file ends early");
	std::memcpy(out, job->bytes.data() + job->position, wanted);
	job->position += wanted;
}

/// Shows a row of grey-alpha or BGRA pixels over white in the picture's row.
void OverWhiteRow(const uint8_t* from, uint8_t* to, png_uint_32 width, unsigned channels)
{
	const unsigned colours = channels - 1;
	for (png_uint_32 x = 0; x < width; ++x, from += channels)
		for (unsigned c = 0; c < colours; ++c)
			*to++ = OverWhite(from[c], from[colours]);
}

/// False after any error, with the reason in the job; no C++ object is created in this frame.
bool Decode(PngJob& job, const LoadLimits& limits)
{
	const PngFunctions& lib = job.lib;
	png_structp png = job.png;
	png_infop info = job.info;
	// What png_jmpbuf expands to, with libpng's function taken on demand.
	if (setjmp(*lib.png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf))))
		return false;
	lib.png_set_read_fn(png, &job, ReadMemory);
	// Our own size check speaks for the pixels; libpng's limits guard all else.
	lib.png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
	lib.png_set_chunk_malloc_max(png, limits.maxMetadataBytes);
	lib.png_set_chunk_cache_max(png, 64);
	// Negative count: every chunk except IHDR, PLTE, tRNS, IDAT and IEND.
	lib.png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
	lib.png_read_info(png, info);

	const png_uint_32 width = lib.png_get_image_width(png, info), height = lib.png_get_image_height(png, info);
	const png_byte colourType = lib.png_get_color_type(png, info), depth = lib.png_get_bit_depth(png, info);
	const bool grey = (colourType & PNG_COLOR_MASK_COLOR) == 0;
	const bool transparency = lib.png_get_valid(png, info, PNG_INFO_tRNS) != 0;
	const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
	const unsigned channels = (grey ? 1 : 3) + (alpha ? 1 : 0); // once palettes and low depths are expanded
	// libpng holds two rows of its widest pixels (16-bit samples before they are scaled), and a row with alpha
	// waits in `rows`: in a picture of one very long row they take gigabytes while the picture is within the limit.
	const uint64_t rowMemory = uint64_t{width} * channels * ((depth == 16 ? 4 : 2) + (alpha ? 1 : 0));
	// Interlaced rows fill in over all passes, so with alpha the whole picture waits in `rows`.
	const bool whole = alpha && lib.png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
	const uint64_t wholeBytes = whole ? uint64_t{width} * height * channels : 0;
	if (LoadedPicture refused = SizeProblem(width, height, grey ? 1 : 3, limits, rowMemory + wholeBytes);
		refused.error) {
		job.result = std::move(refused);
		return false;
	}
	const uint64_t limit = std::min(limits.maxPixelBytes, kMaxPixelBytes);
	if (rowMemory > limit) {
		job.result = Failed("picture too large (" + std::to_string(width) + "x" + std::to_string(height) +
								" pixels; its rows alone would take more than the limit of " +
								std::to_string(limit >> 20) + " MiB)",
							LoadFailure::TooLarge);
		return false;
	}
	// The rows the file declares, at its own depth, before the picture exists: the data after the header must be
	// able to hold them.
	const uint64_t declaredBits = uint64_t{width} * height * lib.png_get_channels(png, info) * depth;
	if (!CanHold(job.bytes.size() - job.position, declaredBits / 8, Packing::Deflate)) {
		job.result = Damaged("PNG", "the pixel data ends early");
		return false;
	}
	job.result = BlankPicture(width, height, grey, limits);
	if (job.result.error)
		return false;

	if (colourType == PNG_COLOR_TYPE_PALETTE)
		lib.png_set_palette_to_rgb(png);
	if (grey && depth < 8)
		lib.png_set_expand_gray_1_2_4_to_8(png);
	if (transparency)
		lib.png_set_tRNS_to_alpha(png);
	lib.png_set_scale_16(png);
	lib.png_set_bgr(png);
	const int passes = lib.png_set_interlace_handling(png);
	lib.png_read_update_info(png, info);
	if (lib.png_get_channels(png, info) != channels)
		lib.png_error(png, "unexpected channels");

	if (whole)
		if (LoadedPicture refused = SizeProblem(width, height, channels, limits); refused.error) {
			job.result = std::move(refused);
			return false;
		}
	const std::size_t rowBytes = std::size_t{width} * channels;
	if (alpha)
		job.rows.resize(rowBytes * (whole ? height : 1));
	for (int pass = 0; pass < passes; ++pass)
		for (png_uint_32 y = 0; y < height; ++y) {
			uint8_t* target = TopRow(job.result.picture, y);
			if (!alpha) {
				lib.png_read_row(png, target, nullptr);
				continue;
			}
			uint8_t* row = job.rows.data() + (whole ? rowBytes * y : 0);
			lib.png_read_row(png, row, nullptr);
			if (pass + 1 == passes)
				OverWhiteRow(row, target, width, channels);
		}
	return true;
}

} // namespace

LoadedPicture ReadPng(std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	const OnDemandLibrary<PngFunctions>& libpng = Libpng();
	if (!libpng.error.empty())
		return Failed("PNG pictures need " + libpng.error);
	const PngFunctions& lib = libpng.functions;
	if (bytes.size() < 8 || lib.png_sig_cmp(bytes.data(), 0, 8) != 0)
		return Damaged("PNG", "not a PNG file");
	PngJob job(lib);
	job.bytes = bytes;
	job.png = lib.png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
	if (job.png)
		job.info = lib.png_create_info_struct(job.png);
	if (!job.info)
		return Failed("not enough memory", LoadFailure::OutOfMemory);
	if (Decode(job, limits))
		return std::move(job.result);
	if (job.result.error)
		return std::move(job.result);
	return Damaged("PNG", job.message);
}

} // namespace vestrel::kit::formats
