/*
 * Looks up by name the libpng functions the PNG reader calls and hands out the one table of them
 * the process shares. The first Libpng() call loads the library and runs Resolve; a failure of
 * either step ends up in `error`, so callers test that before calling through the table.
 */
#include "Libpng.h"

namespace vestrel::kit::formats {

std::string PngFunctions::Resolve(const SharedLibrary& library)
{
	// VESTREL_TAKE uses the parameter `library` by name and takes its argument as both member and
	// exported symbol, so the two must be spelled alike.
	VESTREL_TAKE(png_create_info_struct)
	VESTREL_TAKE(png_create_read_struct)
	VESTREL_TAKE(png_destroy_read_struct)
	VESTREL_TAKE(png_error)
	VESTREL_TAKE(png_get_bit_depth)
	VESTREL_TAKE(png_get_channels)
	VESTREL_TAKE(png_get_color_type)
	VESTREL_TAKE(png_get_error_ptr)
	VESTREL_TAKE(png_get_image_height)
	VESTREL_TAKE(png_get_image_width)
	VESTREL_TAKE(png_get_interlace_type)
	VESTREL_TAKE(png_get_io_ptr)
	VESTREL_TAKE(png_get_valid)
	VESTREL_TAKE(png_set_longjmp_fn)
	VESTREL_TAKE(png_longjmp)
	VESTREL_TAKE(png_read_info)
	VESTREL_TAKE(png_read_row)
	VESTREL_TAKE(png_read_update_info)
	VESTREL_TAKE(png_set_bgr)
	VESTREL_TAKE(png_set_chunk_cache_max)
	VESTREL_TAKE(png_set_chunk_malloc_max)
	VESTREL_TAKE(png_set_expand_gray_1_2_4_to_8)
	VESTREL_TAKE(png_set_interlace_handling)
	VESTREL_TAKE(png_set_keep_unknown_chunks)
	VESTREL_TAKE(png_set_palette_to_rgb)
	VESTREL_TAKE(png_set_read_fn)
	VESTREL_TAKE(png_set_scale_16)
	VESTREL_TAKE(png_set_tRNS_to_alpha)
	VESTREL_TAKE(png_set_user_limits)
	VESTREL_TAKE(png_sig_cmp)
	return {};
}

const OnDemandLibrary<PngFunctions>& Libpng()
{
	return LoadOnDemand<PngFunctions>("libpng16.so.16");
}

} // namespace vestrel::kit::formats
