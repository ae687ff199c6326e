// The C functions: arguments checked, every exception turned into a status, nothing else.

#include "StillAdapter.h"

#include "vestrel/vestrel.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Settings gathered by the setters and read by the decode calls. The refusal text is kept here so
// that the pointer handed out for it lasts until the next list is set.
struct vestrel_options
{
	vestrel::api::Request request;
	std::string formatsError; ///< why the last list of symbologies was refused; empty when it was not
};

// Owns what the accessors point into: the strings and arrays they return last until
// vestrel_result_free deletes this object.
struct vestrel_result
{
	vestrel::api::Outcome outcome;
};

namespace {

using vestrel::api::Outcome;

/// Runs `work` and hands its outcome over as a new result; no exception leaves.
template <typename Work>
vestrel_status Deliver(vestrel_result** result, Work&& work)
{
	// With nowhere to put a result, the work is not started.
	if (!result)
		return VESTREL_ERROR_ARGUMENT;
	*result = nullptr;
	Outcome outcome;
	try {
		// bad_alloc is caught first because it derives from std::exception. A failure becomes an
		// outcome too, so the caller gets a result to read and free even when the status is an
		// error.
		outcome = std::forward<Work>(work)();
	} catch (const std::bad_alloc&) {
		outcome = {VESTREL_ERROR_NO_MEMORY, vestrel_status_name(VESTREL_ERROR_NO_MEMORY), "memory ran out", {}};
	} catch (const std::exception& error) {
		outcome = {VESTREL_ERROR_INTERNAL, vestrel_status_name(VESTREL_ERROR_INTERNAL), error.what(), {}};
	} catch (...) {
		outcome = {VESTREL_ERROR_INTERNAL, vestrel_status_name(VESTREL_ERROR_INTERNAL), "unknown failure", {}};
	}
	const vestrel_status status = outcome.status;
	try {
		*result = new vestrel_result{std::move(outcome)};
	} catch (...) {
		return VESTREL_ERROR_NO_MEMORY;
	}
	return status;
}

Outcome Invalid(std::string message)
{
	return {VESTREL_ERROR_ARGUMENT, vestrel_status_name(VESTREL_ERROR_ARGUMENT), std::move(message), {}};
}

// Null options stand for a default request, which is static so that the returned reference
// outlives the call.
const vestrel::api::Request& RequestOf(const vestrel_options* options)
{
	static const vestrel::api::Request defaults;
	return options ? options->request : defaults;
}

// A null result and an index past the end both give null, which the accessors below turn into
// null, 0 or -1.
const vestrel::api::Symbol* SymbolAt(const vestrel_result* result, size_t index)
{
	return result && index < result->outcome.symbols.size() ? &result->outcome.symbols[index] : nullptr;
}

// Returns bytes per pixel, or 0 for an unknown value; vestrel_decode_pixels relies on that 0 to
// refuse the format before casting it.
int PixelSize(int format)
{
	switch (format) {
	case VESTREL_PIXELS_GREY8:
		return 1;
	case VESTREL_PIXELS_RGB24:
	case VESTREL_PIXELS_BGR24:
		return 3;
	case VESTREL_PIXELS_BGRA32:
	case VESTREL_PIXELS_RGBA32:
		return 4;
	}
	return 0;
}

} // namespace

extern "C" {

const char* vestrel_version(void)
{
	return VESTREL_VERSION_TEXT;
}

const char* vestrel_status_name(int status)
{
	return vestrel::api::StatusName(status);
}

const char* vestrel_format_name(size_t index)
{
	return vestrel::api::FormatName(index);
}

vestrel_options* vestrel_options_new(void)
{
	return new (std::nothrow) vestrel_options;
}

void vestrel_options_free(vestrel_options* options)
{
	delete options;
}

vestrel_status vestrel_options_set_text_mode(vestrel_options* options, int mode)
{
	if (!options || (mode != VESTREL_TEXT_AUTO && mode != VESTREL_TEXT_UTF8 && mode != VESTREL_TEXT_ANSI))
		return VESTREL_ERROR_ARGUMENT;
	options->request.mode = static_cast<vestrel_text_mode>(mode);
	return VESTREL_OK;
}

vestrel_status vestrel_options_set_formats(vestrel_options* options, const char* formats)
{
	if (!options)
		return VESTREL_ERROR_ARGUMENT;
	try {
		// A refused list leaves the earlier one in force, because SetFormats assigns only after
		// parsing succeeds. A null or empty list lifts the restriction, and success clears the
		// previous error.
		options->formatsError = vestrel::api::SetFormats(options->request, formats);
		return options->formatsError.empty() ? VESTREL_OK : VESTREL_ERROR_ARGUMENT;
	} catch (...) {
		return VESTREL_ERROR_NO_MEMORY;
	}
}

const char* vestrel_options_formats_error(const vestrel_options* options)
{
	return options && !options->formatsError.empty() ? options->formatsError.c_str() : nullptr;
}

vestrel_status vestrel_options_set_all(vestrel_options* options, int all)
{
	if (!options)
		return VESTREL_ERROR_ARGUMENT;
	// Shares one field with vestrel_options_set_max_symbols, so the later call wins. The value 1
	// also switches off the search for several symbols, which Search derives from `maxSymbols !=
	// 1`.
	options->request.maxSymbols = all ? vestrel::api::AllSymbols() : 1;
	return VESTREL_OK;
}

vestrel_status vestrel_options_set_max_symbols(vestrel_options* options, size_t max_symbols)
{
	if (!options)
		return VESTREL_ERROR_ARGUMENT;
	// 0 means no limit here: Search replaces it with the largest size_t.
	options->request.maxSymbols = max_symbols;
	return VESTREL_OK;
}

vestrel_status vestrel_options_set_try_rotate(vestrel_options* options, int try_rotate)
{
	if (!options)
		return VESTREL_ERROR_ARGUMENT;
	options->request.tryRotate = try_rotate != 0;
	return VESTREL_OK;
}

vestrel_status vestrel_options_set_thorough(vestrel_options* options, int thorough)
{
	if (!options)
		return VESTREL_ERROR_ARGUMENT;
	options->request.thorough = thorough != 0;
	return VESTREL_OK;
}

vestrel_status vestrel_options_set_ean_addon(vestrel_options* options, int mode)
{
	if (!options ||
		(mode != VESTREL_EAN_ADDON_IGNORE && mode != VESTREL_EAN_ADDON_READ && mode != VESTREL_EAN_ADDON_REQUIRE))
		return VESTREL_ERROR_ARGUMENT;
	options->request.eanAddOn = static_cast<vestrel_ean_addon>(mode);
	return VESTREL_OK;
}

vestrel_status vestrel_options_set_code39_extended(vestrel_options* options, int extended)
{
	if (!options)
		return VESTREL_ERROR_ARGUMENT;
	options->request.code39Extended = extended != 0;
	return VESTREL_OK;
}

vestrel_status vestrel_options_set_plugin(vestrel_options* options, int use_plugin)
{
	if (!options)
		return VESTREL_ERROR_ARGUMENT;
	if (!use_plugin) {
		options->request.plugin.reset();
		return VESTREL_OK;
	}
	try {
		// A failed load returns null and replaces an earlier plug-in with it, so later decodes run
		// without one; an exception leaves the earlier one in place.
		options->request.plugin = vestrel::api::LoadPlugin();
	} catch (...) {
		return VESTREL_ERROR_NO_MEMORY;
	}
	return options->request.plugin ? VESTREL_OK : VESTREL_ERROR_FILE_UNREADABLE;
}

vestrel_status vestrel_decode_memory(const vestrel_options* options, const void* data, size_t size,
									 vestrel_result** result)
{
	return Deliver(result, [&] {
		// A null pointer with size 0 passes as an empty input; null with a size is refused.
		if (!data && size)
			return Invalid("no data");
		return vestrel::api::DecodeBytes({static_cast<const uint8_t*>(data), size}, RequestOf(options));
	});
}

vestrel_status vestrel_decode_file(const vestrel_options* options, const char* path, vestrel_result** result)
{
	return Deliver(result, [&] {
		if (!path || !*path)
			return Invalid("no path");
		return vestrel::api::DecodeFile(path, RequestOf(options));
	});
}

vestrel_status vestrel_decode_pixels(const vestrel_options* options, const void* pixels, uint32_t width,
									 uint32_t height, size_t stride, int format, vestrel_result** result)
{
	return Deliver(result, [&] {
		const int size = PixelSize(format);
		if (!size)
			return Invalid("unknown pixel format");
		if (!pixels)
			return Invalid("no pixels");
		if (width == 0 || height == 0)
			return Invalid("empty picture");
		// Dividing avoids the overflow that width times pixel size could produce. For RGB24 with
		// width 100, a stride of 299 gives 99 and is refused, while 300 passes.
		if (stride / std::size_t(size) < width)
			return Invalid("stride shorter than a row");
		// Keeps stride times height within size_t; the zero check above must come first because of
		// this division.
		if (stride > std::numeric_limits<size_t>::max() / height)
			return Invalid("stride too large");
		return vestrel::api::DecodePixels(static_cast<const uint8_t*>(pixels), width, height, stride,
										  static_cast<vestrel_pixel_format>(format), RequestOf(options));
	});
}

void vestrel_result_free(vestrel_result* result)
{
	delete result;
}

size_t vestrel_result_count(const vestrel_result* result)
{
	return result ? result->outcome.symbols.size() : 0;
}

const char* vestrel_result_reason(const vestrel_result* result)
{
	return result && !result->outcome.reason.empty() ? result->outcome.reason.c_str() : nullptr;
}

const char* vestrel_result_detail(const vestrel_result* result)
{
	// Tests the reason rather than the detail, so a failure without detail gives an empty string
	// and not null.
	return result && !result->outcome.reason.empty() ? result->outcome.detail.c_str() : nullptr;
}

const char* vestrel_result_format(const vestrel_result* result, size_t index)
{
	const auto* symbol = SymbolAt(result, index);
	return symbol ? symbol->format.c_str() : nullptr;
}

const char* vestrel_result_text(const vestrel_result* result, size_t index, size_t* size)
{
	const auto* symbol = SymbolAt(result, index);
	// Written even when there is no symbol, so the caller can read it without setting it first.
	if (size)
		*size = symbol ? symbol->text.size() : 0;
	return symbol ? symbol->text.c_str() : nullptr;
}

const uint8_t* vestrel_result_bytes(const vestrel_result* result, size_t index, size_t* size)
{
	const auto* symbol = SymbolAt(result, index);
	if (size)
		*size = symbol ? symbol->bytes.size() : 0;
	return symbol ? reinterpret_cast<const uint8_t*>(symbol->bytes.data()) : nullptr;
}

const float* vestrel_result_points(const vestrel_result* result, size_t index, size_t* count)
{
	const auto* symbol = SymbolAt(result, index);
	// The coordinates lie flat as x, y pairs, so four points are eight floats and the count is 4.
	if (count)
		*count = symbol ? symbol->points.size() / 2 : 0;
	return symbol ? symbol->points.data() : nullptr;
}

const char* vestrel_result_addon(const vestrel_result* result, size_t index)
{
	const auto* symbol = SymbolAt(result, index);
	return symbol ? symbol->addOn.c_str() : nullptr;
}

int vestrel_result_attempt(const vestrel_result* result, size_t index)
{
	const auto* symbol = SymbolAt(result, index);
	return symbol ? symbol->attempt : -1;
}

const char* vestrel_result_attempt_name(const vestrel_result* result, size_t index)
{
	const auto* symbol = SymbolAt(result, index);
	return symbol ? symbol->attemptName.c_str() : nullptr;
}

double vestrel_result_scale(const vestrel_result* result, size_t index)
{
	const auto* symbol = SymbolAt(result, index);
	return symbol ? symbol->scale : 0;
}

int vestrel_result_rotation(const vestrel_result* result, size_t index)
{
	const auto* symbol = SymbolAt(result, index);
	return symbol ? symbol->rotation : -1;
}

int vestrel_result_sequence(const vestrel_result* result, size_t index, int* count, const char** id)
{
	const auto* symbol = SymbolAt(result, index);
	// SymbolOf fills the sequence fields only for a part that was not joined; a joined symbol
	// lists its parts through vestrel_result_parts.
	if (count)
		*count = symbol ? symbol->sequenceCount : 0;
	if (id)
		*id = symbol ? symbol->sequenceId.c_str() : nullptr;
	return symbol ? symbol->sequenceIndex : -1;
}

const int* vestrel_result_parts(const vestrel_result* result, size_t index, size_t* count)
{
	const auto* symbol = SymbolAt(result, index);
	// data() of an empty vector need not be null, so emptiness is tested here. Numbers count from
	// 0: the search's parts 1, 2 and 3 appear as 0, 1 and 2.
	const bool joined = symbol && !symbol->parts.empty();
	if (count)
		*count = joined ? symbol->parts.size() : 0;
	return joined ? symbol->parts.data() : nullptr;
}

vestrel_status vestrel_escape_text(const char* text, size_t size, int escape, char* out, size_t capacity,
								   size_t* length)
{
	if (length)
		*length = 0;
	if ((!text && size) || (escape & ~(VESTREL_ESCAPE_TERMINAL | VESTREL_ESCAPE_LINE_BREAKS)))
		return VESTREL_ERROR_ARGUMENT;
	std::string escaped;
	try {
		escaped = vestrel::api::Escape({text, size}, (escape & VESTREL_ESCAPE_TERMINAL) != 0,
									   (escape & VESTREL_ESCAPE_LINE_BREAKS) != 0);
	} catch (...) {
		return VESTREL_ERROR_NO_MEMORY;
	}
	// Set before the capacity checks, so a call with null `out` and capacity 0 measures the text,
	// and one with too small a buffer still learns the size. The count leaves out the closing NUL.
	if (length)
		*length = escaped.size();
	if (!out && capacity == 0)
		return VESTREL_OK;
	// Equality is refused as well, to leave room for the NUL: 5 escaped bytes need a capacity of
	// at least 6.
	if (!out || capacity <= escaped.size())
		return VESTREL_ERROR_ARGUMENT;
	std::memcpy(out, escaped.data(), escaped.size());
	out[escaped.size()] = '\0';
	return VESTREL_OK;
}

} // extern "C"
