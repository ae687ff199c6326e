/*
 * Binds the libjpeg functions the JPEG reader calls and hands out the loaded set.
 */
#include "Libjpeg.h"

namespace vestrel::kit::formats {

std::string JpegFunctions::Resolve(const SharedLibrary& library)
{
	VESTREL_TAKE(jpeg_CreateDecompress)
	VESTREL_TAKE(jpeg_destroy_decompress)
	VESTREL_TAKE(jpeg_finish_decompress)
	VESTREL_TAKE(jpeg_has_multiple_scans)
	VESTREL_TAKE(jpeg_mem_src)
	VESTREL_TAKE(jpeg_read_header)
	VESTREL_TAKE(jpeg_read_scanlines)
	VESTREL_TAKE(jpeg_start_decompress)
	VESTREL_TAKE(jpeg_std_error)
	return {};
}

const OnDemandLibrary<JpegFunctions>& Libjpeg()
{
	// The library's ABI must match the jpeglib.h compiled against, since jpeg_CreateDecompress
	// checks version and structure size.
	return LoadOnDemand<JpegFunctions>("libjpeg.so.62");
}

} // namespace vestrel::kit::formats
