#include "StillAdapter.h"

#include "decode/DecoderPlugin.h"
#include "decode/FailureReason.h"
#include "decode/ReaderChoices.h"
#include "kit/Picture.h"
#include "kit/PixelView.h"
#include "kit/formats/PictureFile.h"
#include "platform/ExecutableDir.h"
#include "platform/Utf8.h"
#include "search/FindSymbols.h"
#include "search/InputFile.h"

#include <algorithm>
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

/// The statuses that report a reason the chain names: one mapping both ways.
constexpr std::array<std::pair<vestrel_status, FailureReason>, 3> kReasonStatuses{{
	{VESTREL_ERROR_FILE_UNREADABLE, FailureReason::FileUnreadable},
	{VESTREL_ERROR_NOT_A_PICTURE, FailureReason::NotAPicture},
	{VESTREL_ERROR_PICTURE_TOO_LARGE, FailureReason::PictureTooLarge},
}};

/// A plug-in may keep its result in one static buffer: it is asked from one thread at a time.
std::mutex g_pluginLock;

/// An object of this library, whose address tells the loader's record of the library's file.
const char g_inThisLibrary = 0;

vestrel_status StatusOf(FailureReason reason)
{
	for (const auto& [status, stated] : kReasonStatuses)
		if (stated == reason)
			return status;
	return VESTREL_OK;
}

Outcome Refusal(FailureReason reason, std::string message)
{
	return {StatusOf(reason), std::string(ReasonName(reason)), std::move(message), {}};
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
	if (found.part.index >= 0 && found.parts.empty()) {
		symbol.sequenceIndex = found.part.index;
		symbol.sequenceCount = found.part.count;
		symbol.sequenceId = found.part.id;
	}
	return symbol;
}

/// The search on a loaded picture (stored rows bottom-up), through the same entry point as vestrel-cli.
Outcome Search(kit::Picture&& picture, const Request& request)
{
	SearchOptions options{{nullptr, ModeOf(request.mode)}, request.maxSymbols != 1, request.tryRotate};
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
	SearchResult found = FindSymbols(std::move(picture), options);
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

kit::Picture Gray8Picture(const uint8_t* pixels, uint32_t width, uint32_t height, std::size_t stride)
{
	std::vector<kit::Rgb> palette(256);
	for (int i = 0; i < 256; ++i)
		palette[std::size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i)};
	kit::Picture picture = kit::Picture::CreatePalette(width, height, 8, std::move(palette));
	const kit::WritablePixelView seen = kit::WritableTopDownView(picture);
	for (uint32_t y = 0; y < seen.height; ++y)
		std::copy_n(pixels + y * stride, width, seen.row(y));
	return picture;
}

/// Colour pixels of `size` bytes with red, green and blue at the given offsets, into the kit's B, G, R.
kit::Picture ColourPicture(const uint8_t* pixels, uint32_t width, uint32_t height, std::size_t stride, int size,
						   int red, int green, int blue)
{
	kit::Picture picture = kit::Picture::CreateForOverwrite(width, height);
	const kit::WritablePixelView seen = kit::WritableTopDownView(picture);
	for (uint32_t y = 0; y < seen.height; ++y) {
		const uint8_t* from = pixels + y * stride;
		uint8_t* to = seen.row(y);
		for (uint32_t x = 0; x < width; ++x, from += size, to += 3) {
			to[0] = from[blue];
			to[1] = from[green];
			to[2] = from[red];
		}
	}
	return picture;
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
			return ReasonName(reason).data(); // the names are literals, so their data ends in a NUL
	return nullptr;
}

std::shared_ptr<Plugin> LoadPlugin()
{
	// Beside the library, as the programs look beside themselves: the program using it may be any interpreter.
	auto plugin = std::make_shared<Plugin>(Plugin{DecoderPlugin::LoadFrom(LibraryDir(&g_inThisLibrary))});
	return plugin->loaded ? plugin : nullptr;
}

Outcome DecodeBytes(std::span<const uint8_t> bytes, const Request& request)
{
	if (bytes.size() > kit::kMaxPictureFileBytes)
		return Refusal(FailureReason::PictureTooLarge,
					   "file too large (the limit is " + std::to_string(kit::kMaxPictureFileBytes >> 20) + " MiB)");
	kit::LoadedPicture loaded = kit::LoadPicture(bytes);
	if (const Failure refused = FailureOf(loaded.error))
		return Refusal(refused.reason, refused.detail);
	return Search(std::move(loaded.picture), request);
}

Outcome DecodeFile(const std::string& path, const Request& request)
{
	kit::LoadedPicture loaded;
	{
		// "-" is a file here, not standard input. The bytes go as soon as the picture is made.
		const InputBytes input = ReadInput(path == "-" ? "./-" : path);
		if (input.failure)
			return Refusal(input.failure.reason, input.failure.detail);
		loaded = kit::LoadPicture(input.bytes);
	}
	if (const Failure refused = FailureOf(loaded.error))
		return Refusal(refused.reason, refused.detail);
	return Search(std::move(loaded.picture), request);
}

Outcome DecodePixels(const uint8_t* pixels, uint32_t width, uint32_t height, std::size_t stride,
					 vestrel_pixel_format format, const Request& request)
{
	const int bits = format == VESTREL_PIXELS_GREY8 ? 8 : 24;
	if (!kit::Picture::CanCreate(width, height, bits, false))
		return Refusal(FailureReason::PictureTooLarge,
					   "picture too large (" + std::to_string(width) + "x" + std::to_string(height) + " pixels)");
	kit::Picture picture;
	switch (format) {
	case VESTREL_PIXELS_GREY8:
		picture = Gray8Picture(pixels, width, height, stride);
		break;
	case VESTREL_PIXELS_RGB24:
		picture = ColourPicture(pixels, width, height, stride, 3, 0, 1, 2);
		break;
	case VESTREL_PIXELS_BGRA32:
		picture = ColourPicture(pixels, width, height, stride, 4, 2, 1, 0);
		break;
	case VESTREL_PIXELS_RGBA32:
		picture = ColourPicture(pixels, width, height, stride, 4, 0, 1, 2);
		break;
	}
	if (picture.empty())
		return Refusal(FailureReason::PictureTooLarge, "not enough memory for the picture");
	return Search(std::move(picture), request);
}

} // namespace vestrel::api
