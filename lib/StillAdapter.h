#pragma once
// The one place the library meets the decoding internals: the C API above it sees only these plain types.

#include "vestrel/vestrel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vestrel::api {

/// A loaded decoder plug-in, shared by the options that asked for it; defined beside the internals.
struct Plugin;

/// What the options object holds.
struct Request
{
	vestrel_text_mode mode = VESTREL_TEXT_AUTO;
	std::string formats; ///< the symbologies looked for, a list SetFormats accepted; empty for every one
	/// Most symbols reported, the design's reading first: 1 (vestrel-cli without --all) the first alone, 0 no limit.
	std::size_t maxSymbols = 1;
	bool tryRotate = false;
	vestrel_ean_addon eanAddOn = VESTREL_EAN_ADDON_IGNORE;
	bool code39Extended = false;
	bool thorough = true; ///< the thorough attempts after the five, as vestrel-cli without --fast
	std::shared_ptr<Plugin> plugin;
};

/// One symbol as the result hands it out.
struct Symbol
{
	std::string format;
	std::string text; ///< UTF-8
	std::string bytes;
	std::vector<float> points; ///< x0, y0, x1, y1, ...
	std::string addOn;         ///< the EAN/UPC add-on's digits; empty when none
	int attempt = 0;
	std::string attemptName; ///< a thorough attempt's name; empty for the five
	double scale = 1;
	int rotation = 0;
	/// A lone part's place in its structured-append sequence: index from 0 (-1 for any other symbol), the count
	/// (0 when unstated) and the id ("" when none), so that parts read from several pictures can be joined.
	int sequenceIndex = -1;
	int sequenceCount = 0;
	std::string sequenceId;
	std::vector<int> parts; ///< a sequence put together: its parts' indexes; empty for one symbol
};

/// A decode call's outcome: symbols, or the status, the reason's name and the words for it.
struct Outcome
{
	vestrel_status status = VESTREL_OK;
	std::string reason; ///< empty when a symbol was found
	std::string detail;
	std::vector<Symbol> symbols;
};

/// Reads a list of symbology names into the request as vestrel-cli's --formats reads them (NULL or "" for every
/// symbology), so that the readers look for those alone; the words of the refusal, naming every known symbology,
/// when the list is refused (the request unchanged), else "".
std::string SetFormats(Request& request, const char* list);

/// The `index`-th name of the symbologies read, as --formats lists them; null past the last.
const char* FormatName(std::size_t index);

/// The most symbols vestrel-cli --all reports, which vestrel_options_set_all asks for.
std::size_t AllSymbols();

/// A status's stable name, the reasons' own names where a status stands for a reason; NULL for no status.
const char* StatusName(int status);

/// The plug-in beside this library's file; null when it or its entry point is missing.
std::shared_ptr<Plugin> LoadPlugin();

/// The bytes as vestrel-cli writes them for a terminal (`terminal`) and one line per file (`lineBreaks`).
std::string Escape(std::string_view bytes, bool terminal, bool lineBreaks);

Outcome DecodeBytes(std::span<const uint8_t> bytes, const Request& request);
Outcome DecodeFile(const std::string& path, const Request& request);
Outcome DecodePixels(const uint8_t* pixels, uint32_t width, uint32_t height, std::size_t stride,
					 vestrel_pixel_format format, const Request& request);

} // namespace vestrel::api
