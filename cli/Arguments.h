#pragma once
// Command-line parsing of vestrel-cli.

#include <string>
#include <string_view>
#include <vector>

namespace vestrel::cli {

/// What the command line asks for; `error` is set for a usage error.
struct Arguments
{
	bool utf8 = false;          ///< read decoded bytes as UTF-8 (check box "UTF8")
	bool decoderPlugin = false; ///< use doDecode.so beside the executable (check box 1009)
	bool json = false;          ///< one JSON object per file
	bool help = false;
	unsigned jobs = 0;          ///< files decoded at once (-j N); 0: one per processor
	std::vector<std::string> files;
	std::string error;
};

/// Options first or mixed with files; "--" ends the options; "--help" wins over everything else.
Arguments ParseArguments(const std::vector<std::string_view>& args);

/// The usage text, shown on --help and after a usage error.
std::string_view UsageText();

} // namespace vestrel::cli
