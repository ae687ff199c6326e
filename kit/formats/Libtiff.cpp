/*
 * Binds the libtiff functions to a table that lasts for the whole process.
 */
#include "Libtiff.h"

namespace vestrel::kit::formats {

// A missing symbol ends the lookup and leaves the later members null: without TIFFClose, only
// TIFFClientOpenExt is set.
std::string TiffFunctions::Resolve(const SharedLibrary& library)
{
	VESTREL_TAKE(TIFFClientOpenExt)
	VESTREL_TAKE(TIFFClose)
	VESTREL_TAKE(TIFFGetField)
	VESTREL_TAKE(TIFFGetFieldDefaulted)
	VESTREL_TAKE(TIFFGetStrileByteCountWithErr)
	VESTREL_TAKE(TIFFGetStrileOffsetWithErr)
	VESTREL_TAKE(TIFFIsTiled)
	VESTREL_TAKE(TIFFNumberOfStrips)
	VESTREL_TAKE(TIFFNumberOfTiles)
	VESTREL_TAKE(TIFFOpenOptionsAlloc)
	VESTREL_TAKE(TIFFOpenOptionsFree)
	VESTREL_TAKE(TIFFOpenOptionsSetErrorHandlerExtR)
	VESTREL_TAKE(TIFFOpenOptionsSetMaxSingleMemAlloc)
	VESTREL_TAKE(TIFFOpenOptionsSetWarningHandlerExtR)
	VESTREL_TAKE(TIFFRGBAImageOK)
	VESTREL_TAKE(TIFFReadRGBAImageOriented)
	VESTREL_TAKE(TIFFTileSize64)
	VESTREL_TAKE(TIFFVStripSize64)
	return {};
}

const OnDemandLibrary<TiffFunctions>& Libtiff()
{
	// The loaded copy is kept per `Functions` type, so this struct must stay tied to one soname.
	return LoadOnDemand<TiffFunctions>("libtiff.so.6");
}

} // namespace vestrel::kit::formats
