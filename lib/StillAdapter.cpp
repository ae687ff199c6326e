#include "StillAdapter.h"

#include "decode/DecoderPlugin.h"
#include "decode/FailureReason.h"
#include "decode/ReaderChoices.h"
#include "platform/ExecutableDir.h"
#include "platform/TerminalText.h"
#include "platform/Utf8.h"
#include "search/FindInInput.h"

#include <array>
#include <limits>
#include <mutex>
#include <utility>

namespace vestrel::api {

struct Plugin
{
	DecoderPlugin loaded;
};

namespace {

/// The statuses that report why an input gave no picture: one mapping both ways.
constexpr std::array<std::pair<vestrel_status, kit::InputReason>, 3> kReasonStatuses{{
	{VESTREL_ERROR_FILE_UNREADABLE, kit::InputReason::FileUnreadable},
	{VESTREL_ERROR_NOT_A_PICTURE, kit::InputReason::NotAPicture},
	{VESTREL_ERROR_PICTURE_TOO_LARGE, kit::InputReason::PictureTooLarge},
}};

/// A plug-in may keep its result in one static buffer: it is asked from one thread at a time.
std::mutex g_pluginLock;

/// An object of this library, whose address tells the loader's record of the library's file.
const char g_inThisLibrary = 0;

vestrel_status StatusOf(kit::InputReason reason)
{
	for (const auto& [status, stated] : kReasonStatuses)
		if (stated == reason)
			return status;
	return VESTREL_OK;
}

Outcome Refusal(const kit::InputFailure& refused)
{
	return {StatusOf(refused.reason), std::string(kit::InputReasonName(refused.reason)), refused.detail, {}};
}

TextMode ModeOf(vestrel_text_mode mode)
{
	switch (mode) {
	case VESTREL_TEXT_UTF8:
		return TextMode::Utf8;
	case VESTREL_TEXT_ANSI:
		return TextMode::Ansi;
	case VESTREL_TEXT_AUTO:
		break;
	}
	return TextMode::Auto;
}

EanAddOn AddOnOf(vestrel_ean_addon mode)
{
	switch (mode) {
	case VESTREL_EAN_ADDON_READ:
		return EanAddOn::Read;
	case VESTREL_EAN_ADDON_REQUIRE:
		return EanAddOn::Require;
	case VESTREL_EAN_ADDON_IGNORE:
		break;
	}
	return EanAddOn::Ignore;
}

Symbol SymbolOf(const FoundSymbol& found)
{
	Symbol symbol;
	symbol.format = found.format;
	symbol.text = WideToUtf8(found.text);
	symbol.bytes = found.bytes;
	for (const MarkedPoint& p : found.points) {
		symbol.points.push_back(p.x);
		symbol.points.push_back(p.y);
	}
	symbol.addOn = found.addOn;
	symbol.attempt = found.attempt;
	symbol.attemptName = found.name;
	symbol.scale = found.scale;
	symbol.rotation = found.rotation;
	// The search numbers the parts from 1, as vestrel-cli writes them; the library counts from 0 as its sequences do.
	for (const int part : found.parts)
		symbol.parts.push_back(part - 1);
	if (found.part.index >= 0 && found.parts.empty()) {
		symbol.sequenceIndex = found.part.index;
		symbol.sequenceCount = found.part.count;
		symbol.sequenceId = found.part.id;
	}
	return symbol;
}

/// The search on an input had, through the same door as vestrel-cli; a refused input is an error status.
Outcome Search(InputPicture&& input, const Request& request)
{
	if (input.failure)
		return Refusal(input.failure);
	SearchOptions options{{nullptr, ModeOf(request.mode)}, request.maxSymbols != 1, request.tryRotate, {}};
	options.maxSymbols = request.maxSymbols ? request.maxSymbols : std::numeric_limits<std::size_t>::max();
	options.decode.choices.thorough = request.thorough;
	options.decode.choices.eanAddOn = AddOnOf(request.eanAddOn);
	options.decode.choices.code39Extended = request.code39Extended;
	// The readers look for the chosen symbologies alone, as vestrel-cli's --formats has them.
	if (!request.formats.empty())
		options.decode.choices.formats = ParseFormats(request.formats).value_or(kReadFormats);
	std::unique_lock<std::mutex> pluginTurn;
	if (request.plugin) {
		options.decode.plugin = request.plugin->loaded.entry();
		pluginTurn = std::unique_lock<std::mutex>(g_pluginLock);
	}
	SearchResult found = FindInInput(std::move(input), options);
	pluginTurn = {};

	Outcome outcome;
	for (const FoundSymbol& symbol : found.symbols)
		outcome.symbols.push_back(SymbolOf(symbol));
	if (outcome.symbols.empty()) {
		const FailureReason reason = found.failure.reason;
		outcome.reason = ReasonName(reason);
		outcome.detail = ReasonText(reason);
		if (!found.failure.detail.empty())
			outcome.detail += " (" + found.failure.detail + ")";
	}
	return outcome;
}

PixelLayout LayoutOf(vestrel_pixel_format format)
{
	switch (format) {
	case VESTREL_PIXELS_GREY8:
		break;
	case VESTREL_PIXELS_RGB24:
		return PixelLayout::Rgb24;
	case VESTREL_PIXELS_BGRA32:
		return PixelLayout::Bgra32;
	case VESTREL_PIXELS_RGBA32:
		return PixelLayout::Rgba32;
	case VESTREL_PIXELS_BGR24:
		return PixelLayout::Bgr24;
	}
	return PixelLayout::Grey8;
}

} // namespace

std::string SetFormats(Request& request, const char* list)
{
	const std::string_view given = list ? list : "";
	if (!given.empty() && !ParseFormats(given))
		return FormatsRefusal(given);
	request.formats = given;
	return {};
}

const char* FormatName(std::size_t index)
{
	return index < kReadFormatList.size() ? ZXing::ToString(kReadFormatList[index]) : nullptr;
}

std::size_t AllSymbols()
{
	return kMaxSymbols;
}

const char* StatusName(int status)
{
	switch (status) {
	case VESTREL_OK:
		return "ok";
	case VESTREL_ERROR_ARGUMENT:
		return "invalid-argument";
	case VESTREL_ERROR_NO_MEMORY:
		return "no-memory";
	case VESTREL_ERROR_INTERNAL:
		return "internal-error";
	}
	for (const auto& [stated, reason] : kReasonStatuses)
		if (stated == status)
			return kit::InputReasonName(reason).data(); // the names are literals, so their data ends in a NUL
	return nullptr;
}

std::shared_ptr<Plugin> LoadPlugin()
{
	// Beside the library, as the programs look beside themselves: the program using it may be any interpreter.
	auto plugin = std::make_shared<Plugin>(Plugin{DecoderPlugin::LoadFrom(LibraryDir(&g_inThisLibrary))});
	return plugin->loaded ? plugin : nullptr;
}

std::string Escape(std::string_view bytes, bool terminal, bool lineBreaks)
{
	return EscapeBytes(bytes, {.terminal = terminal, .lineBreaks = lineBreaks});
}

Outcome DecodeBytes(std::span<const uint8_t> bytes, const Request& request)
{
	return Search(LoadBytes(bytes), request);
}

Outcome DecodeFile(const std::string& path, const Request& request)
{
	// "-" is a file here, not standard input.
	return Search(LoadFile(path == "-" ? "./-" : path), request);
}

Outcome DecodePixels(const uint8_t* pixels, uint32_t width, uint32_t height, std::size_t stride,
					 vestrel_pixel_format format, const Request& request)
{
	return Search(LoadPixels({pixels, width, height, stride, LayoutOf(format)}), request);
}

} // namespace vestrel::api
