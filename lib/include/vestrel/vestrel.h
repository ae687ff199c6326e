/* Vestrel's still-picture decoding for programs in any language: C99, no exceptions, every object
 * freed by its own function. Calls on separate options and results may run on several threads at once. */
#ifndef VESTREL_VESTREL_H
#define VESTREL_VESTREL_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define VESTREL_API __attribute__((visibility("default")))
#else
#define VESTREL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** The library's interface version this header describes; vestrel_version() tells the one loaded. */
#define VESTREL_VERSION_MAJOR 1

/** How a call ended. Finding no symbol is not an error: the call succeeds with an empty result. */
typedef enum vestrel_status {
	VESTREL_OK = 0,
	VESTREL_ERROR_ARGUMENT = 1,          /**< a null pointer, a zero size, a stride too short, an unknown name */
	VESTREL_ERROR_FILE_UNREADABLE = 2,   /**< the file could not be opened or read */
	VESTREL_ERROR_NOT_A_PICTURE = 3,     /**< no picture in a format read, or a damaged one */
	VESTREL_ERROR_PICTURE_TOO_LARGE = 4, /**< beyond the limits of vestrel-cli, or of the memory there is */
	VESTREL_ERROR_NO_MEMORY = 5,         /**< memory ran out outside the picture */
	VESTREL_ERROR_INTERNAL = 6           /**< anything else: a fault of the library */
} vestrel_status;

/** How bytes whose symbol declares no character set become text (a declared one always wins). */
typedef enum vestrel_text_mode {
	VESTREL_TEXT_AUTO = 0, /**< the reader's reading, else UTF-8 when valid, else ISO-8859-1 */
	VESTREL_TEXT_UTF8 = 1,
	VESTREL_TEXT_ANSI = 2 /**< the legacy code page of the locale (LANG=zh_CN.UTF-8 reads GB18030) */
} vestrel_text_mode;

/** Raw pixel layouts: rows top-down, each `stride` bytes apart. Alpha is ignored. Grey is the fastest: a camera
 *  frame's luma plane needs no conversion. */
typedef enum vestrel_pixel_format {
	VESTREL_PIXELS_GREY8 = 0,
	VESTREL_PIXELS_RGB24 = 1,
	VESTREL_PIXELS_BGRA32 = 2,
	VESTREL_PIXELS_RGBA32 = 3,
	/** OpenCV's order; a library without the VESTREL_1.1 functions refuses it as an argument. */
	VESTREL_PIXELS_BGR24 = 4
} vestrel_pixel_format;

/** EAN/UPC 2- and 5-digit add-on symbols, as vestrel-cli's --ean-addon. */
typedef enum vestrel_ean_addon {
	VESTREL_EAN_ADDON_IGNORE = 0, /**< the default: the main symbol alone */
	VESTREL_EAN_ADDON_READ = 1,   /**< an add-on found is read too (vestrel_result_addon) */
	VESTREL_EAN_ADDON_REQUIRE = 2 /**< an EAN/UPC symbol without an add-on is not reported */
} vestrel_ean_addon;

/** What vestrel_escape_text writes as escapes, as flags to combine: the rules of vestrel-cli's output. */
typedef enum vestrel_escape {
	/** For a terminal, which would act on them: control characters but tab and newline ("\x1b"; C1 as "\u009b"),
	 *  the bidi controls U+202A-U+202E and U+2066-U+2069, U+2028 and U+2029 ("\u202e"), and bytes that are not
	 *  well-formed UTF-8 ("\xff"). */
	VESTREL_ESCAPE_TERMINAL = 1,
	/** Newline and carriage return ("\x0a", "\x0d"), so that each line is one file's result. */
	VESTREL_ESCAPE_LINE_BREAKS = 2
} vestrel_escape;

/** What to look for and how; NULL options in a decode call mean the defaults. */
typedef struct vestrel_options vestrel_options;
/** What one decode call found, or why it found nothing. */
typedef struct vestrel_result vestrel_result;

/** The library's version, "1.0.0.4": programs linked long ago can tell what they run on. */
VESTREL_API const char* vestrel_version(void);
/** A status's stable name: "ok", "invalid-argument", "file-unreadable", ...; NULL for no status. The enumerations
 *  are passed as int, so that any value a caller or a foreign-function layer hands in is well defined. */
VESTREL_API const char* vestrel_status_name(int status);

/** The `index`-th symbology read, counting from 0 in the order vestrel_options_formats_error lists them ("QRCode",
 *  "DataMatrix", "PDF417", "UPC-A", ...); NULL past the last. The one list every front end reads, so that a
 *  wrapper offers the same names as constants. */
VESTREL_API const char* vestrel_format_name(size_t index);

/** New options with the defaults of vestrel-cli: auto text, every symbology, the first symbol (see
 *  vestrel_options_set_max_symbols), upright only, no plug-in. NULL when memory ran out. */
VESTREL_API vestrel_options* vestrel_options_new(void);
/** Frees options; NULL is ignored. */
VESTREL_API void vestrel_options_free(vestrel_options* options);
/** A vestrel_text_mode. */
VESTREL_API vestrel_status vestrel_options_set_text_mode(vestrel_options* options, int mode);
/** The symbologies looked for, comma-separated as vestrel-cli's --formats reads them ("QRCode,PDF417,EAN-13";
 *  case and hyphens optional, so "ean13" too); NULL or "" for all. The readers look for these alone, so a short
 *  list is faster. VESTREL_ERROR_ARGUMENT, the options unchanged, when a name is unknown. */
VESTREL_API vestrel_status vestrel_options_set_formats(vestrel_options* options, const char* formats);
/** Why the last vestrel_options_set_formats call refused its list, naming every known symbology; NULL when that
 *  call accepted it (or none was made). Valid until the next call on the options. */
VESTREL_API const char* vestrel_options_formats_error(const vestrel_options* options);
/** Nonzero: every symbol of a picture (up to 16), as vestrel-cli --all; zero: the first alone. */
VESTREL_API vestrel_status vestrel_options_set_all(vestrel_options* options, int all);
/** The most symbols of a picture reported, in reading order, the one the first attempts read first: 1 (the
 *  default, as vestrel-cli without --all) the first alone, 0 every one. Replaces what vestrel_options_set_all
 *  set, and the other way round. */
VESTREL_API vestrel_status vestrel_options_set_max_symbols(vestrel_options* options, size_t max_symbols);
/** Nonzero: also the picture turned by 90 degrees when the upright one has no symbol (--try-rotate). */
VESTREL_API vestrel_status vestrel_options_set_try_rotate(vestrel_options* options, int try_rotate);
/** Nonzero (the default, as vestrel-cli): when the five attempts find nothing, the thorough attempts try
 *  harder on the same picture (local-average binarisation, the inverted picture); zero: the five alone (--fast). */
VESTREL_API vestrel_status vestrel_options_set_thorough(vestrel_options* options, int thorough);
/** A vestrel_ean_addon. */
VESTREL_API vestrel_status vestrel_options_set_ean_addon(vestrel_options* options, int mode);
/** Nonzero: Code 39 read as full ASCII, "+A+B" as "ab" (vestrel-cli --code39=extended); zero, the default: as
 *  printed. */
VESTREL_API vestrel_status vestrel_options_set_code39_extended(vestrel_options* options, int extended);
/** Nonzero: the decoder plug-in doDecode.so in the folder of libvestrel.so.1 itself (as the programs look beside
 *  themselves, whichever program or interpreter loaded the library) decodes instead of Vestrel; calls using it run
 *  one at a time. VESTREL_ERROR_FILE_UNREADABLE when it is missing or has no entry point. */
VESTREL_API vestrel_status vestrel_options_set_plugin(vestrel_options* options, int use_plugin);

/** Decodes a whole picture file held in memory, in any format vestrel-cli reads and within its limits.
 *  On every status but VESTREL_ERROR_ARGUMENT for a NULL `result` (and memory running out for the result
 *  itself), *result receives a new result, which holds the error's reason and message when there is one. */
VESTREL_API vestrel_status vestrel_decode_memory(const vestrel_options* options, const void* data, size_t size,
												 vestrel_result** result);
/** The same on a file read from its path (never waiting on FIFOs or devices). */
VESTREL_API vestrel_status vestrel_decode_file(const vestrel_options* options, const char* path,
											   vestrel_result** result);
/** The same on raw pixels, such as a camera frame: `stride` bytes from one row's start to the next's,
 *  at least width times the pixel size; `format` is a vestrel_pixel_format. Points come back in these pixels'
 * coordinates. */
VESTREL_API vestrel_status vestrel_decode_pixels(const vestrel_options* options, const void* pixels, uint32_t width,
												 uint32_t height, size_t stride, int format, vestrel_result** result);

/** Frees a result; NULL is ignored. Every string and array it handed out goes with it. */
VESTREL_API void vestrel_result_free(vestrel_result* result);
/** The symbols found: 0 when none was (or on an error). */
VESTREL_API size_t vestrel_result_count(const vestrel_result* result);
/** Why there is no symbol: "no-symbol", "symbol-not-verified", "not-a-picture", ... as vestrel-cli --json
 *  names it, or "invalid-argument"; NULL when a symbol was found. */
VESTREL_API const char* vestrel_result_reason(const vestrel_result* result);
/** The reason in words with what the decoder or loader said; NULL when a symbol was found. */
VESTREL_API const char* vestrel_result_detail(const vestrel_result* result);
/** The symbology of symbol `index` ("QRCode", "PDF417", ...; "" from the plug-in); NULL past the end. */
VESTREL_API const char* vestrel_result_format(const vestrel_result* result, size_t index);
/** The decoded text in UTF-8, zero-terminated; its length in bytes goes to `size` when not NULL. */
VESTREL_API const char* vestrel_result_text(const vestrel_result* result, size_t index, size_t* size);
/** The symbol's content bytes; their number goes to `size` when not NULL. */
VESTREL_API const uint8_t* vestrel_result_bytes(const vestrel_result* result, size_t index, size_t* size);
/** The points marked, as x0, y0, x1, y1, ... in the input's pixels (row 0 at the top): the corners round the
 *  whole symbol (a 1-D symbol's bars to their full height), in whole pixels as zxing-cpp reports them; `count`
 *  gets the number of points. */
VESTREL_API const float* vestrel_result_points(const vestrel_result* result, size_t index, size_t* count);
/** The EAN/UPC add-on's digits, which end the text too, when the options read add-ons; "" when there is none,
 *  NULL past the end. */
VESTREL_API const char* vestrel_result_addon(const vestrel_result* result, size_t index);
/** The attempt that found the symbol, 0 to 4, or from 5 on a thorough one; -1 past the end. */
VESTREL_API int vestrel_result_attempt(const vestrel_result* result, size_t index);
/** A thorough attempt's name ("thorough:inverted", as vestrel-cli --json names it); "" for the five attempts,
 *  NULL past the end. */
VESTREL_API const char* vestrel_result_attempt_name(const vestrel_result* result, size_t index);
/** That attempt's scale factor (2, 1, 0.8, 0.3, 0.08); 0 past the end. */
VESTREL_API double vestrel_result_scale(const vestrel_result* result, size_t index);
/** 0, or 90 when the symbol was found on the turned picture; -1 past the end. */
VESTREL_API int vestrel_result_rotation(const vestrel_result* result, size_t index);
/** For symbol `index` found alone as one part of a structured-append sequence (QR Code structured append, a
 *  Macro PDF417 segment), its index in the sequence from 0: its text is that part's alone. The number of parts
 *  goes to `count` (0 when the symbol does not say) and the sequence's id, which its parts share, to `id` (""
 *  when it has none), each when not NULL. -1, 0 and "" for any other symbol, a sequence that `all` put together
 *  whole included; -1, 0 and NULL past the end. */
VESTREL_API int vestrel_result_sequence(const vestrel_result* result, size_t index, int* count, const char** id);

/** For symbol `index` put together from every part of a structured-append sequence (with more than one symbol
 *  asked for), the indexes of its parts from 0 in the order of its text, their number to `count` when not NULL;
 *  NULL and 0 for any other symbol and past the end. */
VESTREL_API const int* vestrel_result_parts(const vestrel_result* result, size_t index, size_t* count);

/** A text or a file name as vestrel-cli writes it, so that a program showing results where vestrel-cli would
 *  keeps a symbol or a name from driving the terminal by the same rule: the `size` bytes of `text` (a symbol's
 *  UTF-8, a file name's bytes, UTF-8 or not; a NUL is one more character) with what the vestrel_escape flags in
 *  `escape` name written as escapes and the rest, a backslash included, as it is; 0 changes nothing. Its length
 *  in bytes goes to `length` when not NULL, and the text with a terminating zero to `out`, whose `capacity` must
 *  be more than that length (4 * size + 1 always is); `out` NULL with `capacity` 0 asks the length alone.
 *  VESTREL_ERROR_ARGUMENT, nothing written, for a NULL `text` with a size, an unknown flag or too small a
 *  `capacity`; VESTREL_ERROR_NO_MEMORY when memory ran out. */
VESTREL_API vestrel_status vestrel_escape_text(const char* text, size_t size, int escape, char* out, size_t capacity,
											   size_t* length);

#ifdef __cplusplus
}
#endif

#endif
