#pragma once
// The libpng functions the PNG reader calls, taken from libpng16.so.16 when the first PNG file is read
// rather than linked into every start (OnDemandLibrary.h).

#include "OnDemandLibrary.h"

#include <png.h>
#include <string>

namespace vestrel::kit::formats {

/// What the PNG reader needs of libpng, named as libpng names it.
struct PngFunctions
{
	decltype(&::png_create_info_struct) png_create_info_struct;
	decltype(&::png_create_read_struct) png_create_read_struct;
	decltype(&::png_destroy_read_struct) png_destroy_read_struct;
	decltype(&::png_error) png_error;
	decltype(&::png_get_bit_depth) png_get_bit_depth;
	decltype(&::png_get_channels) png_get_channels;
	decltype(&::png_get_color_type) png_get_color_type;
	decltype(&::png_get_error_ptr) png_get_error_ptr;
	decltype(&::png_get_image_height) png_get_image_height;
	decltype(&::png_get_image_width) png_get_image_width;
	decltype(&::png_get_interlace_type) png_get_interlace_type;
	decltype(&::png_get_io_ptr) png_get_io_ptr;
	decltype(&::png_get_valid) png_get_valid;
	decltype(&::png_set_longjmp_fn) png_set_longjmp_fn;
	decltype(&::png_longjmp) png_longjmp;
	decltype(&::png_read_info) png_read_info;
	decltype(&::png_read_row) png_read_row;
	decltype(&::png_read_update_info) png_read_update_info;
	decltype(&::png_set_bgr) png_set_bgr;
	decltype(&::png_set_chunk_cache_max) png_set_chunk_cache_max;
	decltype(&::png_set_chunk_malloc_max) png_set_chunk_malloc_max;
	decltype(&::png_set_expand_gray_1_2_4_to_8) png_set_expand_gray_1_2_4_to_8;
	decltype(&::png_set_interlace_handling) png_set_interlace_handling;
	decltype(&::png_set_keep_unknown_chunks) png_set_keep_unknown_chunks;
	decltype(&::png_set_palette_to_rgb) png_set_palette_to_rgb;
	decltype(&::png_set_read_fn) png_set_read_fn;
	decltype(&::png_set_scale_16) png_set_scale_16;
	decltype(&::png_set_tRNS_to_alpha) png_set_tRNS_to_alpha;
	decltype(&::png_set_user_limits) png_set_user_limits;
	decltype(&::png_sig_cmp) png_sig_cmp;

	/// Fills every function; the name of the first one libpng lacks, or nothing.
	std::string Resolve(const SharedLibrary& library);
};

/// libpng, loaded by the first call; its `error` says why PNG files cannot be read.
const OnDemandLibrary<PngFunctions>& Libpng();

} // namespace vestrel::kit::formats
