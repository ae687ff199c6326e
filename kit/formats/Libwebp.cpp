/*
 * Binds the libwebp decoding functions to one shared table.
 */
#include "Libwebp.h"

namespace vestrel::kit::formats {

std::string WebpFunctions::Resolve(const SharedLibrary& library)
{
	// The Internal names are the exported functions behind the inline WebPGetFeatures and
	// WebPInitDecoderConfig of webp/decode.h.
	VESTREL_TAKE(WebPDecode)
	VESTREL_TAKE(WebPFreeDecBuffer)
	VESTREL_TAKE(WebPGetFeaturesInternal)
	VESTREL_TAKE(WebPInitDecoderConfigInternal)
	return {};
}

const OnDemandLibrary<WebpFunctions>& Libwebp()
{
	return LoadOnDemand<WebpFunctions>("libwebp.so.7");
}

} // namespace vestrel::kit::formats
