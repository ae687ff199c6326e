/*
 * Binds the giflib functions the GIF reader calls; Resolve returns an empty string once each one
 * is found, and Libgif hands out the loaded set.
 */
#include "Libgif.h"

namespace vestrel::kit::formats {

std::string GifFunctions::Resolve(const SharedLibrary& library)
{
	VESTREL_TAKE(DGifCloseFile)
	VESTREL_TAKE(DGifGetExtension)
	VESTREL_TAKE(DGifGetExtensionNext)
	VESTREL_TAKE(DGifGetImageDesc)
	VESTREL_TAKE(DGifGetLine)
	VESTREL_TAKE(DGifGetRecordType)
	VESTREL_TAKE(DGifOpen)
	VESTREL_TAKE(GifErrorString)
	return {};
}

const OnDemandLibrary<GifFunctions>& Libgif()
{
	return LoadOnDemand<GifFunctions>("libgif.so.7");
}

} // namespace vestrel::kit::formats
