#pragma once
// The libtiff functions the TIFF reader calls, taken from libtiff.so.6 when the first TIFF file is read: linked,
// libtiff and the compression libraries it needs were the largest part of every start's dynamic linking.

#include "OnDemandLibrary.h"

#include <string>
#include <tiffio.h>

namespace vestrel::kit::formats {

/// What the TIFF reader needs of libtiff, named as libtiff names it.
struct TiffFunctions
{
	decltype(&::TIFFClientOpenExt) TIFFClientOpenExt;
	decltype(&::TIFFClose) TIFFClose;
	decltype(&::TIFFGetField) TIFFGetField;
	decltype(&::TIFFGetFieldDefaulted) TIFFGetFieldDefaulted;
	decltype(&::TIFFGetStrileByteCountWithErr) TIFFGetStrileByteCountWithErr;
	decltype(&::TIFFGetStrileOffsetWithErr) TIFFGetStrileOffsetWithErr;
	decltype(&::TIFFIsTiled) TIFFIsTiled;
	decltype(&::TIFFNumberOfStrips) TIFFNumberOfStrips;
	decltype(&::TIFFNumberOfTiles) TIFFNumberOfTiles;
	decltype(&::TIFFOpenOptionsAlloc) TIFFOpenOptionsAlloc;
	decltype(&::TIFFOpenOptionsFree) TIFFOpenOptionsFree;
	decltype(&::TIFFOpenOptionsSetErrorHandlerExtR) TIFFOpenOptionsSetErrorHandlerExtR;
	decltype(&::TIFFOpenOptionsSetMaxSingleMemAlloc) TIFFOpenOptionsSetMaxSingleMemAlloc;
	decltype(&::TIFFOpenOptionsSetWarningHandlerExtR) TIFFOpenOptionsSetWarningHandlerExtR;
	decltype(&::TIFFRGBAImageOK) TIFFRGBAImageOK;
	decltype(&::TIFFReadRGBAImageOriented) TIFFReadRGBAImageOriented;
	decltype(&::TIFFTileSize64) TIFFTileSize64;
	decltype(&::TIFFVStripSize64) TIFFVStripSize64;

	/// Fills every function; the name of the first one libtiff lacks, or nothing.
	std::string Resolve(const SharedLibrary& library);
};

/// libtiff, loaded by the first call; its `error` says why TIFF files cannot be read.
const OnDemandLibrary<TiffFunctions>& Libtiff();

} // namespace vestrel::kit::formats
