#pragma once
// The giflib functions the GIF reader calls, taken from libgif.so.7 when the first GIF file is read
// rather than linked into every start (OnDemandLibrary.h).

#include "OnDemandLibrary.h"

#include <gif_lib.h>
#include <string>

namespace vestrel::kit::formats {

/// What the GIF reader needs of giflib, named as giflib names it.
struct GifFunctions
{
	decltype(&::DGifCloseFile) DGifCloseFile;
	decltype(&::DGifGetExtension) DGifGetExtension;
	decltype(&::DGifGetExtensionNext) DGifGetExtensionNext;
	decltype(&::DGifGetImageDesc) DGifGetImageDesc;
	decltype(&::DGifGetLine) DGifGetLine;
	decltype(&::DGifGetRecordType) DGifGetRecordType;
	decltype(&::DGifOpen) DGifOpen;
	decltype(&::GifErrorString) GifErrorString;

	/// Fills every function; the name of the first one giflib lacks, or nothing.
	std::string Resolve(const SharedLibrary& library);
};

/// giflib, loaded by the first call; its `error` says why GIF files cannot be read.
const OnDemandLibrary<GifFunctions>& Libgif();

} // namespace vestrel::kit::formats
