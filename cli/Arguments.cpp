#include "Arguments.h"

namespace vestrel::cli {

Arguments ParseArguments(const std::vector<std::string_view>& args)
{
	Arguments parsed;
	bool optionsEnded = false;
	for (const std::string_view arg : args) {
		if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
			parsed.files.emplace_back(arg);
		} else if (arg == "--") {
			optionsEnded = true;
		} else if (arg == "--utf8") {
			parsed.utf8 = true;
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
	return "Usage: vestrel-cli [--utf8] [--decoder-plugin] [--json] FILE...\n"
		   "Decodes the QR Code, Data Matrix, PDF417, UPC-A, UPC-E, EAN-8, EAN-13, Code 39, Code 128 or ITF\n"
		   "symbol in each Windows bitmap FILE, trying the scales x2, x1, x0.8, x0.3 and x0.08.\n"
		   "\n"
		   "  --utf8            read the decoded bytes as UTF-8 (default: the locale's legacy code page)\n"
		   "  --decoder-plugin  decode with doDecode.so from this program's folder when it is there\n"
		   "  --json            one JSON object per file and line: file, status, text, attempt, points\n"
		   "  --help            show this text\n"
		   "  --                end of options\n"
		   "\n"
		   "One FILE: the text on standard output. Several: one line \"FILE: text\" per file.\n"
		   "Exit status: 0 every file decoded, 1 no symbol found in some file,\n"
		   "2 a file could not be read or the command line is wrong.\n";
}

} // namespace vestrel::cli
