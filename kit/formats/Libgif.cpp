#include "Libgif.h"

namespace vestrel::kit::formats {

std::string GifFunctions::Resolve(const SharedLibrary& library)
{
#define VESTREL_TAKE(name)                                                                                             \
	if (!Take(library, name, #name))                                                                                   \
		return #name;
	VESTREL_TAKE(DGifCloseFile)
	VESTREL_TAKE(DGifGetExtension)
	VESTREL_TAKE(DGifGetExtensionNext)
	VESTREL_TAKE(DGifGetImageDesc)
	VESTREL_TAKE(DGifGetLine)
	VESTREL_TAKE(DGifGetRecordType)
	VESTREL_TAKE(DGifOpen)
	VESTREL_TAKE(GifErrorString)
#undef VESTREL_TAKE
	return {};
}

const OnDemandLibrary<GifFunctions>& Libgif()
{
	return LoadOnDemand<GifFunctions>("libgif.so.7");
}

} // namespace vestrel::kit::formats
