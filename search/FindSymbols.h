#pragma once
// The still-picture procedure as the command line and the library run it: optionally also on the picture
// turned by a quarter, and optionally again and again with each symbol found painted over.

#include "decode/DecodePicture.h"
#include "decode/StillDecode.h"
#include "kit/Picture.h"

#include <string>
#include <string_view>
#include <vector>

namespace vestrel {

/// Most symbols --all reports in one picture.
inline constexpr std::size_t kMaxSymbols = 16;

/// How the symbols are looked for.
struct SearchOptions
{
	/// The plug-in or the built-in engines, how undeclared bytes become text, the reader choices.
	DecodeOptions decode;
	bool all = false;       ///< every symbol, not just the first
	bool tryRotate = false; ///< also the picture turned by 90° when the upright one has no symbol
	/// Shown every attempt as the still procedure runs it (the window paints them); without --try-rotate and --all,
	/// exactly the attempts of DecodeStillPicture.
	AttemptObserver observer;
	/// Most symbols `all` reports: vestrel-cli's fixed limit, a library caller's own (which may be larger).
	std::size_t maxSymbols = kMaxSymbols;
};

/// One symbol, with its points in the input picture's own pixel coordinates (row 0 at the top).
struct FoundSymbol
{
	std::string format;    ///< the symbology ("QRCode", "PDF417", ...); empty for the plug-in
	std::u16string text;   ///< every character, zeros included
	std::string bytes;     ///< the symbol's content bytes, whole
	int attempt = 0;       ///< 0 to 4, the attempt that found it; from 5 on a thorough one
	std::string_view name; ///< the thorough attempt's name ("thorough:inverted"); empty for the five
	double scale = 1;      ///< that attempt's scale factor
	int rotation = 0;      ///< 0, or 90 when found on the turned picture
	std::vector<MarkedPoint> points;
	std::string addOn;      ///< the EAN/UPC add-on's digits, at the end of the text too; empty if none
	SequencePart part;      ///< its place in a structured-append sequence
	std::vector<int> parts; ///< the indexes of the parts put together in this text; empty for one symbol
};

/// One attempt of a search, as --verbose reports it.
struct AttemptTrace
{
	int pass = 0;     ///< with `all`, the number of symbols painted over before it; else 0
	int rotation = 0; ///< 0, or 90 on the turned picture
	AttemptReport report;
};

/// What a search found, and why it found nothing more.
struct SearchResult
{
	std::vector<FoundSymbol> symbols;
	/// None when a symbol was found; otherwise the most telling failure of all the attempts. Timeout whenever the
	/// deadline stopped the search, the symbols found before it kept.
	Failure failure;
	std::vector<AttemptTrace> attempts; ///< every attempt run, in order
};

/// Why the last text a check refused was not believed ("ITF whose bars go on beside its quiet zone"); empty when
/// no attempt had a text refused. Inline: the output writers, fuzzed apart, link no search.
inline std::string LastRefusal(const SearchResult& search)
{
	for (auto trace = search.attempts.rbegin(); trace != search.attempts.rend(); ++trace)
		if (!trace->report.refused.empty())
			return trace->report.refused;
	return {};
}

/// The symbols found in a picture as loaded (stored rows bottom-up), handed over so that it can go as early as
/// possible: none, one, or with `all` up to maxSymbols.
SearchResult FindSymbols(kit::Picture&& loaded, const SearchOptions& options);

} // namespace vestrel
