#pragma once
// Command-line parsing of vestrel-cli.

#include "decode/ReaderChoices.h"
#include "decode/TextConversion.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vestrel::cli {

/// What the command line asks for; `error` is set for a usage error.
struct Arguments
{
	TextMode charset = TextMode::Auto; ///< undeclared bytes: --charset (utf8, ansi: the "UTF8" box ticked or not)
	bool decoderPlugin = false;        ///< use doDecode.so beside the executable (check box 1009)
	bool json = false;                 ///< one JSON object per file
	bool showFormat = false;           ///< "QRCode: text" instead of the text alone
	bool all = false;                  ///< every symbol in the picture, not just the first
	bool tryRotate = false;            ///< also the picture turned by 90°
	bool raw = false;                  ///< plain output with control characters unescaped
	bool verbose = false;              ///< every attempt and why it failed, on standard error
	bool fast = false;                 ///< the five attempts alone, without the thorough stage
	ReaderChoices choices;             ///< --formats, --ean-addon, --code39
	bool help = false;
	bool version = false;
	unsigned jobs = 0; ///< files decoded at once (-j N); 0: one per processor
	/// Bytes all jobs together may take (--memory=SIZE), a cap: a file that needs more is refused. 0: half the memory
	/// available when the program starts, beyond which a file runs alone.
	std::size_t memory = 0;
	/// Seconds a file's decoding may take (--timeout=SECONDS); 0: no limit.
	double timeout = 0;
	std::vector<std::string> files;
	std::string error;
};

/// Options first or mixed with files; "--" ends the options; "--help", then "--version", win over everything else.
Arguments ParseArguments(const std::vector<std::string_view>& args);

/// Bytes as `--memory` takes them: a whole number, optionally followed by K, M, G or T (powers of 1024); 0 when the
/// text is none, is zero or overflows.
std::size_t ParseSize(std::string_view text);

/// Seconds as `--timeout` takes them: a decimal number above 0 and at most a year; 0 when the text is none.
double ParseSeconds(std::string_view text);

/// The usage text, shown on --help and after a usage error.
std::string UsageText();

/// "vestrel-cli 1.0.0.4": the name and the project's version.
std::string VersionText();

} // namespace vestrel::cli
