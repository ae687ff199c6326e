#pragma once
// How a front end wants its pictures decoded: chosen once, handed down whole.

#include "Deadline.h"
#include "ReaderChoices.h"
#include "TextConversion.h"

namespace vestrel {

/// Reader settings: still pictures try harder (2-D readers first), live frames do not (1-D first).
enum class DecodeSettings { Still, Live };

/// Entry point of the decoder plug-in doDecode.so. The result stays the plug-in's; null means nothing decoded.
using DoDecodeFn = unsigned char* (*)(unsigned char* pbuf, unsigned int width, unsigned int height,
									  unsigned int& nResultLen);

/// Everything that decides how a picture is decoded, travelling as one value from the front end down.
struct DecodeOptions
{
	/// The decoder plug-in's entry point, which then decodes alone; null for the built-in engines.
	DoDecodeFn plugin = nullptr;
	TextMode mode = TextMode::Auto; ///< how bytes without a declared character set become text
	DecodeSettings settings = DecodeSettings::Still;
	ReaderChoices choices{}; ///< symbologies, add-ons, Code 39, the thorough stage; the defaults read as the design
	/// No attempt of a still picture begins once it has passed (--timeout); by default never.
	Deadline deadline{};
};

} // namespace vestrel
