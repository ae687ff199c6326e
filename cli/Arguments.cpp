/*
 * Turns the argument list into one Arguments value and supplies the usage and version texts.
 * ParseArguments walks the list once, handling -j, files and "--" itself and passing the rest to
 * ApplyOption, which tries the valued options before the table of plain switches. Problems are not
 * thrown: the first message stays in `error` and parsing goes on to the end, so later options
 * still take effect. The number parsers return 0 for bad input, which works because 0 is never an
 * accepted value for these options.
 */
#include "Arguments.h"

#include "kit/formats/PictureFile.h"
#include "res/Version.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

namespace vestrel::cli {

namespace {

// Ties an option's spelling to the bool it sets, through a pointer to member, so a plain switch
// needs a table entry and no branch of its own.
struct Flag
{
	std::string_view name;
	bool Arguments::*member;
};

// Names are compared whole, so a short form such as -v needs its own entry pointing to the same
// member.
constexpr std::array kFlags{
	Flag{"--decoder-plugin", &Arguments::decoderPlugin},
	Flag{"--json", &Arguments::json},
	Flag{"--show-format", &Arguments::showFormat},
	Flag{"--all", &Arguments::all},
	Flag{"--try-rotate", &Arguments::tryRotate},
	Flag{"--raw", &Arguments::raw},
	Flag{"--verbose", &Arguments::verbose},
	Flag{"-v", &Arguments::verbose},
	Flag{"--fast", &Arguments::fast},
	Flag{"--help", &Arguments::help},
	Flag{"-h", &Arguments::help},
	Flag{"--version", &Arguments::version},
};

// The "=" belongs to the prefix: "--charset utf8" as two arguments does not match and ends up as
// an unknown option.
constexpr std::string_view kCharsetOption = "--charset=";
constexpr std::string_view kMemoryOption = "--memory=";
constexpr std::string_view kTimeoutOption = "--timeout=";
// Far beyond any decoding, and small enough that a deadline so far ahead stays on the clock.
constexpr double kMostSeconds = 365.0 * 24 * 3600;

// Matching is exact and case-sensitive, so "UTF8" is refused.
std::optional<TextMode> CharsetMode(std::string_view name)
{
	if (name == "auto")
		return TextMode::Auto;
	if (name == "utf8")
		return TextMode::Utf8;
	if (name == "ansi")
		return TextMode::Ansi;
	return std::nullopt;
}

// A count of parallel jobs: a whole number from 1 up; 0 when it is not one.
unsigned ParseJobs(std::string_view text)
{
	// For an unsigned value from_chars takes no sign or leading space, and the end check refuses
	// trailing text: "4" gives 4, while "-1", "4x", an empty text and an overflowing number give
	// 0.
	unsigned value = 0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

/// The reader choices with a value: --formats=LIST, --ean-addon=MODE, --code39=MODE; false when `arg` is none.
bool ApplyChoice(std::string_view arg, Arguments& parsed)
{
	const auto value = [&](std::string_view option) { return arg.substr(option.size()); };
	// Collected here and copied at the end only if no earlier error is stored, so the user sees
	// the first mistake on the line.
	std::string error;
	if (arg.starts_with("--formats=")) {
		// A refused list leaves the earlier choice in place; among several valid ones the last
		// wins.
		if (const auto formats = ParseFormats(value("--formats=")))
			parsed.choices.formats = *formats;
		else
			error = FormatsRefusal(arg);
	} else if (arg.starts_with("--ean-addon=")) {
		const std::string_view mode = value("--ean-addon=");
		if (mode == "ignore" || mode == "read" || mode == "require")
			parsed.choices.eanAddOn = mode == "ignore" ? EanAddOn::Ignore
									  : mode == "read" ? EanAddOn::Read
													   : EanAddOn::Require;
		else
			error = "unknown add-on mode " + std::string(arg) + " (ignore, read or require)";
	} else if (arg.starts_with("--code39=")) {
		const std::string_view mode = value("--code39=");
		if (mode == "standard" || mode == "extended")
			parsed.choices.code39Extended = mode == "extended";
		else
			error = "unknown Code 39 mode " + std::string(arg) + " (standard or extended)";
	} else {
		// Only here does the caller go on to look for another kind of option.
		return false;
	}
	if (parsed.error.empty())
		parsed.error = error;
	// True even when the value was refused; returning false would send a known option with a bad
	// value on to the later lookups.
	return true;
}

/// Applies one option; false when it is not one.
bool ApplyOption(std::string_view arg, Arguments& parsed)
{
	if (ApplyChoice(arg, parsed))
		return true;
	if (arg == "--utf8") {
		parsed.charset = TextMode::Utf8;
		return true;
	}
	if (arg.starts_with(kCharsetOption)) {
		if (const auto mode = CharsetMode(arg.substr(kCharsetOption.size())))
			parsed.charset = *mode;
		else if (parsed.error.empty())
			parsed.error = "unknown character set mode " + std::string(arg) + " (auto, utf8 or ansi)";
		return true;
	}
	if (arg.starts_with(kMemoryOption)) {
		// In `memory` 0 also stands for "not given", so an explicit --memory=0 has to be reported
		// as an error rather than pass for the default budget.
		parsed.memory = ParseSize(arg.substr(kMemoryOption.size()));
		if (parsed.memory == 0 && parsed.error.empty())
			parsed.error = "--memory needs a size such as 512M, 2G or a number of bytes, not \"" +
						   std::string(arg.substr(kMemoryOption.size())) + "\"";
		return true;
	}
	if (arg.starts_with(kTimeoutOption)) {
		// As with the memory size, 0 means no limit in `timeout`, so a refused value must set the
		// error and not just be stored.
		parsed.timeout = ParseSeconds(arg.substr(kTimeoutOption.size()));
		if (parsed.timeout == 0 && parsed.error.empty())
			parsed.error = "--timeout needs a number of seconds above 0, such as 5 or 0.5, not \"" +
						   std::string(arg.substr(kTimeoutOption.size())) + "\"";
		return true;
	}
	const auto flag = std::find_if(kFlags.begin(), kFlags.end(), [&](const Flag& f) { return f.name == arg; });
	if (flag == kFlags.end())
		return false;
	// A switch can only be turned on; repeating it changes nothing.
	parsed.*(flag->member) = true;
	return true;
}

} // namespace

std::size_t ParseSize(std::string_view text)
{
	// Takes "512M" as 512 with the rest at "M": the unit's index is 2, so the shift is 20 and the
	// result 536870912.
	std::size_t value = 0;
	const char* const end = text.data() + text.size();
	const auto [rest, error] = std::from_chars(text.data(), end, value);
	if (error != std::errc() || rest == text.data())
		return 0;
	int shift = 0;
	if (rest != end) {
		static constexpr std::string_view kUnits = "KMGT";
		// Clearing bit 0x20 turns a lower-case letter into its capital: "m" (0x6D) becomes "M"
		// (0x4D).
		const std::size_t unit = kUnits.find(char(*rest & ~0x20)); // either case
		// The unit must be the last character, so "2GB" is refused.
		if (unit == std::string_view::npos || rest + 1 != end)
			return 0;
		// Each step in the unit string is worth another 10 bits, from 10 for K to 40 for T.
		shift = 10 * int(unit + 1);
	}
	// Compared before shifting, since an overflowing shift would silently drop the high bits. With
	// a 64-bit size_t the limit for T is 16777215, so "16777216T" gives 0.
	if (value > (std::numeric_limits<std::size_t>::max() >> shift))
		return 0;
	return value << shift;
}

double ParseSeconds(std::string_view text)
{
	double value = 0;
	const char* const end = text.data() + text.size();
	// The fixed format takes no exponent: "1e3" stops at the "e" and is refused because text is
	// left over.
	const auto [rest, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
	// from_chars also accepts "nan" and "inf". Written as !(value > 0), the test catches NaN, for
	// which every ordering comparison is false; infinity fails the upper limit of 31536000
	// seconds.
	if (error != std::errc() || rest != end || !(value > 0) || value > kMostSeconds)
		return 0;
	return value;
}

Arguments ParseArguments(const std::vector<std::string_view>& args)
{
	Arguments parsed;
	// Once "--" is seen, every later argument is a file, even one that starts with "-".
	bool optionsEnded = false;
	for (std::size_t i = 0; i < args.size(); ++i) {
		const std::string_view arg = args[i];
		// Tested before the general options, so anything starting with "-j" is read as a job
		// count: "-jx" reports a bad count, not an unknown option.
		if (!optionsEnded && arg.starts_with("-j")) {
			// -j N or -jN
			const std::string_view count = arg.size() > 2 ? arg.substr(2) : i + 1 < args.size() ? args[++i] : "";
			// In the separate form the count has already been consumed by ++i, whatever it looks
			// like, so it is not taken as a file afterwards. A final "-j" has nothing to take; its
			// empty count gives 0 and the error below.
			parsed.jobs = ParseJobs(count);
			if (parsed.jobs == 0 && parsed.error.empty())
				parsed.error = "-j needs a number of jobs from 1 up";
		} else if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-")
			parsed.files.emplace_back(arg);
		else if (arg == "--")
			optionsEnded = true;
		else if (!ApplyOption(arg, parsed) && parsed.error.empty())
			parsed.error = "unknown option " + std::string(arg);
	}
	// Set after the loop so that the place of --fast on the line does not matter.
	parsed.choices.thorough = !parsed.fast;
	// --version alone is excused, but --help without a file still leaves this error set, so a
	// caller has to look at `help` before `error`.
	if (parsed.error.empty() && parsed.files.empty() && !parsed.version)
		parsed.error = "no FILE given";
	return parsed;
}

// The picture formats and symbology names are asked for at run time, so those lists follow the
// code that provides them. Option names, defaults and limits are written out by hand and need a
// matching edit when the parsing above changes.
std::string UsageText()
{
	return "Usage: vestrel-cli [OPTION]... FILE...\n"
		   "Decodes the QR Code, Data Matrix, PDF417, UPC-A, UPC-E, EAN-8, EAN-13, Code 39, Code 128 or ITF\n"
		   "symbol in each picture FILE, trying the scales x2, x1, x0.8, x0.3 and x0.08, then, when\n"
		   "they find nothing, the thorough attempts (local-average reading, inverted picture, ...).\n"
		   "FILE - reads the picture from standard input. Pictures read: " +
		   std::string(kit::ReadableFormats()) +
		   ",\n"
		   "known by their first bytes, whatever the file's name.\n"
		   "\n"
		   "  --charset=MODE    text whose character set the symbol does not declare (a declared one always wins):\n"
		   "                    auto (default) the reader library's reading, else UTF-8 when valid, else ISO-8859-1;\n"
		   "                    utf8 as UTF-8; ansi in the locale's legacy code page (the window's UTF8 box)\n"
		   "  --utf8            the same as --charset=utf8\n"
		   "  --decoder-plugin  decode with doDecode.so from this program's folder when it is there\n"
		   "  --show-format     name the symbology before the text: \"QRCode: text\"\n"
		   "  --all             every symbol in the picture (up to 16), one line each; the parts of a complete\n"
		   "                    structured-append sequence as one text, an incomplete one part by part\n"
		   "  --fast            the five scales alone, without the thorough attempts\n"
		   "  --formats=LIST    only these symbologies, comma-separated, named as --show-format does:\n"
		   "                    " +
		   KnownFormatNames() +
		   "\n"
		   "  --ean-addon=MODE  EAN/UPC 2- or 5-digit add-ons: ignore (default), read (appended to the\n"
		   "                    digits, --json \"addon\"), require (a symbol without one is not read)\n"
		   "  --code39=MODE     standard (default) or extended: full ASCII, \"+A+B\" read as \"ab\"\n"
		   "  --try-rotate      also try the picture turned by 90 degrees (vertical 1-D codes)\n"
		   "  --raw             write decoded text as it is on a terminal too; without it, a terminal gets\n"
		   "                    control characters, bidi controls and U+2028/U+2029 escaped (\\x1b, \\u202e),\n"
		   "                    so a symbol cannot drive it (a pipe or a file always gets the text as it is),\n"
		   "                    and a part of a structured-append sequence found alone \"part i of n: \" before\n"
		   "                    its text; with --raw, as on a pipe, the text is the symbol's alone\n"
		   "  --json            one JSON object per file and line: file, status, reason, refused (why a check\n"
		   "                    refused a 1-D text, when one did), format, text, bytes\n"
		   "                    (base64 of the content), attempt, scale, rotation and points in the picture's\n"
		   "                    pixels; with --all a \"symbols\" array; \"error\" for a file that cannot be read;\n"
		   "                    \"file_bytes\" (base64) when the file name is not UTF-8; a lone part of a sequence\n"
		   "                    gets \"sequence\": {\"index\" (from 0), \"count\" (null: unknown), \"id\"}\n"
		   "  -v, --verbose     every attempt and why it failed, and a lone part's place (\"part 1 of 4 of\n"
		   "                    sequence ID\"), on standard error\n"
		   "  -j N              decode N files at once (default: one per processor); the results still\n"
		   "                    come in the order of the FILEs\n"
		   "  --memory=SIZE     memory all files decoded at once may take together, as 512M, 2G or bytes\n"
		   "                    (default: half the memory available); a file starts when the cost its header\n"
		   "                    announces fits; one beyond a SIZE given here is refused (picture-too-large),\n"
		   "                    one beyond the default budget is decoded alone\n"
		   "  --timeout=SECONDS give up on a file whose decoding takes longer (5, 0.5): it ends with status 2,\n"
		   "                    \"vestrel-cli: FILE: timeout ...\" (--json \"reason\": \"timeout\"), and the other\n"
		   "                    files go on; no attempt begins after the time, and the results of one still\n"
		   "                    running then are not waited for\n"
		   "  --version         show the version\n"
		   "  -h, --help        show this text\n"
		   "  --                end of options\n"
		   "\n"
		   "One FILE: the text on standard output, in UTF-8. Several: one line \"FILE: text\" per file,\n"
		   "a newline or carriage return inside it written \\x0a or \\x0d.\n"
		   "A picture without a symbol: \"No QR Code or barcode found\" on standard error (under a Chinese\n"
		   "locale the window's \"未找到二维码/条形码\"; --json's \"status\" keeps the latter always).\n"
		   "Reasons (--json \"reason\", --verbose): file-unreadable, not-a-picture, picture-too-large,\n"
		   "no-symbol, symbol-not-verified (found, but its error correction failed), plugin-failed, reader-error,\n"
		   "timeout (--timeout passed).\n"
		   "A file that cannot be read: \"vestrel-cli: FILE: reason\" on standard error; the other files go on.\n"
		   "\n"
		   "Exit status: 0 every file decoded, 1 no symbol found in some picture,\n"
		   "2 a file could not be read, is not a picture or is damaged, its decoding timed out (--timeout),\n"
		   "the command line is wrong, or standard output could not be written\n"
		   "(\"vestrel-cli: standard output: reason\")\n"
		   "(the highest status of all files counts).\n";
}

std::string VersionText()
{
	// The version macro has to be a string literal, because it is joined to its neighbours at
	// compile time.
	return "vestrel-cli " VESTREL_VERSION "\n";
}

} // namespace vestrel::cli
