#pragma once
// The libwebp functions the WebP reader calls, taken from libwebp.so.7 when the first WebP file is read
// rather than linked into every start (OnDemandLibrary.h).

#include "OnDemandLibrary.h"

#include <string>
#include <webp/decode.h>

namespace vestrel::kit::formats {

/// What the WebP reader needs of libwebp, named as libwebp names it.
struct WebpFunctions
{
	decltype(&::WebPDecode) WebPDecode;
	decltype(&::WebPFreeDecBuffer) WebPFreeDecBuffer;
	decltype(&::WebPGetFeaturesInternal) WebPGetFeaturesInternal;
	decltype(&::WebPInitDecoderConfigInternal) WebPInitDecoderConfigInternal;

	/// Fills every function; the name of the first one libwebp lacks, or nothing.
	std::string Resolve(const SharedLibrary& library);
};

/// libwebp, loaded by the first call; its `error` says why WebP files cannot be read.
const OnDemandLibrary<WebpFunctions>& Libwebp();

} // namespace vestrel::kit::formats
