#include "Arguments.h"

#include <charconv>
#include <optional>

namespace vestrel::cli {

namespace {

// A count of parallel jobs: a whole number from 1 up; 0 when it is not one.
unsigned ParseJobs(std::string_view text)
{
	unsigned value = 0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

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

} // namespace

Arguments ParseArguments(const std::vector<std::string_view>& args)
{
	Arguments parsed;
	bool optionsEnded = false;
	for (std::size_t i = 0; i < args.size(); ++i) {
		const std::string_view arg = args[i];
		if (!optionsEnded && arg.starts_with("-j")) {
			// -j N or -jN
			std::string_view count = arg.substr(2);
			if (count.empty() && i + 1 < args.size())
				count = args[++i];
			parsed.jobs = ParseJobs(count);
			if (parsed.jobs == 0 && parsed.error.empty())
				parsed.error = "-j needs a number of jobs from 1 up";
			continue;
		}
		if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
			parsed.files.emplace_back(arg);
		} else if (arg == "--") {
			optionsEnded = true;
		} else if (arg == "--utf8") {
			parsed.charset = TextMode::Utf8;
		} else if (arg.starts_with("--charset=")) {
			const auto mode = CharsetMode(arg.substr(std::string_view("--charset=").size()));
			if (mode)
				parsed.charset = *mode;
			else if (parsed.error.empty())
				parsed.error = "unknown character set mode " + std::string(arg) + " (auto, utf8 or ansi)";
		} else if (arg == "--decoder-plugin") {
			parsed.decoderPlugin = true;
		} else if (arg == "--json") {
			parsed.json = true;
		} else if (arg == "--help" || arg == "-h") {
			parsed.help = true;
		} else if (parsed.error.empty()) {
			parsed.error = "unknown option " + std::string(arg);
		}
	}
	if (parsed.error.empty() && parsed.files.empty())
		parsed.error = "no FILE given";
	return parsed;
}

std::string_view UsageText()
{
	return "Usage: vestrel-cli [--charset=MODE] [--decoder-plugin] [--json] [-j N] FILE...\n"
		   "Decodes the QR Code, Data Matrix, PDF417, UPC-A, UPC-E, EAN-8, EAN-13, Code 39, Code 128 or ITF\n"
		   "symbol in each Windows bitmap FILE, trying the scales x2, x1, x0.8, x0.3 and x0.08.\n"
		   "\n"
		   "  --charset=MODE    text whose character set the symbol does not declare (a declared one always wins):\n"
		   "                    auto (default) the reader library's reading, else UTF-8 when valid, else ISO-8859-1;\n"
		   "                    utf8 as UTF-8; ansi in the locale's legacy code page (the window's UTF8 box)\n"
		   "  --utf8            the same as --charset=utf8\n"
		   "  --decoder-plugin  decode with doDecode.so from this program's folder when it is there\n"
		   "  --json            one JSON object per file and line: file, status, text, attempt, points\n"
		   "  -j N              decode N files at once (default: one per processor); results still\n"
		   "                    come in the order of the FILEs\n"
		   "  --help            show this text\n"
		   "  --                end of options\n"
		   "\n"
		   "One FILE: the text on standard output, in UTF-8. Several: one line \"FILE: text\" per file.\n"
		   "Exit status: 0 every file decoded, 1 no symbol found in some file,\n"
		   "2 a file could not be read or the command line is wrong.\n";
}

} // namespace vestrel::cli
