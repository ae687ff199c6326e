#pragma once
// The libjpeg functions the JPEG reader calls, taken from libjpeg.so.62 when the first JPEG file is read
// rather than linked into every start (OnDemandLibrary.h).

#include "OnDemandLibrary.h"

#include <cstdio>
#include <jpeglib.h>
#include <string>

namespace vestrel::kit::formats {

/// What the JPEG reader needs of libjpeg, named as libjpeg names it.
struct JpegFunctions
{
	decltype(&::jpeg_CreateDecompress) jpeg_CreateDecompress;
	decltype(&::jpeg_destroy_decompress) jpeg_destroy_decompress;
	decltype(&::jpeg_finish_decompress) jpeg_finish_decompress;
	decltype(&::jpeg_has_multiple_scans) jpeg_has_multiple_scans;
	decltype(&::jpeg_mem_src) jpeg_mem_src;
	decltype(&::jpeg_read_header) jpeg_read_header;
	decltype(&::jpeg_read_scanlines) jpeg_read_scanlines;
	decltype(&::jpeg_start_decompress) jpeg_start_decompress;
	decltype(&::jpeg_std_error) jpeg_std_error;

	/// Fills every function; the name of the first one libjpeg lacks, or nothing.
	std::string Resolve(const SharedLibrary& library);
};

/// libjpeg, loaded by the first call; its `error` says why JPEG files cannot be read.
const OnDemandLibrary<JpegFunctions>& Libjpeg();

} // namespace vestrel::kit::formats
