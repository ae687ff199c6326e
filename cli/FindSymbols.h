#pragma once
// The still-picture procedure as the command line runs it: optionally also on the picture turned
// by a quarter, and optionally again and again with each symbol found painted over.

#include "decode/DecodePicture.h"
#include "kit/Picture.h"

#include <string>
#include <vector>

namespace vestrel::cli {

/// Most symbols --all reports in one picture.
inline constexpr std::size_t kMaxSymbols = 16;

/// How the symbols are looked for.
struct SearchOptions
{
	DoDecodeFn plugin = nullptr;
	TextMode mode = TextMode::Auto; ///< how undeclared bytes become text
	bool all = false;               ///< every symbol, not just the first
	bool tryRotate = false;         ///< also the picture turned by 90° when the upright one has no symbol
};

/// One symbol, with its points in the input picture's own pixel coordinates (row 0 at the top).
struct FoundSymbol
{
	std::string format; ///< the symbology ("QRCode", "PDF417", ...); empty for the plug-in
	std::u16string text;
	int attempt = 0;  ///< 0 to 4, the attempt that found it
	double scale = 1; ///< that attempt's scale factor
	int rotation = 0; ///< 0, or 90 when found on the turned picture
	std::vector<MarkedPoint> points;
};

/// The symbols found in a picture as loaded (stored rows bottom-up), handed over so that it can go as early as
/// possible: none, one, or with `all` up to kMaxSymbols.
std::vector<FoundSymbol> FindSymbols(kit::Picture&& loaded, const SearchOptions& options);

} // namespace vestrel::cli
