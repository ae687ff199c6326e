// vestrel-cli: the still-picture procedure for scripts, one result per file.

#include "Arguments.h"
#include "FindSymbols.h"
#include "InputFile.h"
#include "Json.h"
#include "TerminalText.h"

#include "decode/DecoderPlugin.h"
#include "kit/formats/PictureFile.h"
#include "platform/Utf8.h"
#include "res/Strings.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string kDecoded = vestrel::WideToUtf8(vestrel::res::kStatusDecoded);
const std::string kNotFound = vestrel::WideToUtf8(vestrel::res::kStatusNothingFound);

// Ordered: the worst status of all files is the program's.
enum ExitStatus { kAllDecoded = 0, kNotAllDecoded = 1, kTrouble = 2 };

void Write(std::FILE* stream, std::string_view text)
{
	std::fwrite(text.data(), 1, text.size(), stream);
}

void WriteLine(std::FILE* stream, std::string_view text)
{
	Write(stream, text);
	Write(stream, "\n");
	std::fflush(stream);
}

/// Reads, decodes and reports one file; returns its status.
ExitStatus ProcessFile(const std::string& file, const vestrel::cli::Arguments& args,
					   const vestrel::cli::SearchOptions& search, bool named)
{
	using namespace vestrel::cli;
	const InputBytes input = ReadInput(file);
	const kit::LoadedPicture loaded =
		input.error.empty() ? kit::LoadPicture(input.bytes) : kit::LoadedPicture{{}, {}, input.error};
	if (!loaded.error.empty()) {
		if (args.json)
			WriteLine(stdout, JsonErrorLine(file, loaded.error));
		WriteLine(stderr, "vestrel-cli: " + file + ": " + loaded.error);
		return kTrouble;
	}

	const std::vector<FoundSymbol> symbols = FindSymbols(loaded.picture, search);
	const std::string_view status = symbols.empty() ? kNotFound : kDecoded;
	const std::string prefix = named ? file + ": " : std::string();
	if (args.json)
		WriteLine(stdout, args.all ? JsonAllLine(file, status, symbols) : JsonLine(file, status, symbols));
	else if (symbols.empty())
		WriteLine(stderr, prefix + std::string(kNotFound));
	for (const FoundSymbol& symbol : args.json ? std::vector<FoundSymbol>{} : symbols) {
		const std::string format = args.showFormat && !symbol.format.empty() ? symbol.format + ": " : std::string();
		const std::string text = args.raw ? vestrel::WideToUtf8(symbol.text) : EscapeControls(symbol.text);
		WriteLine(stdout, prefix + format + text);
	}
	return symbols.empty() ? kNotAllDecoded : kAllDecoded;
}

} // namespace

int main(int argc, char** argv)
{
	const std::vector<std::string_view> rawArgs(argv + (argc > 0 ? 1 : 0), argv + argc);
	const vestrel::cli::Arguments args = vestrel::cli::ParseArguments(rawArgs);
	if (args.help) {
		Write(stdout, vestrel::cli::UsageText());
		return kAllDecoded;
	}
	if (args.version) {
		Write(stdout, vestrel::cli::VersionText());
		return kAllDecoded;
	}
	if (!args.error.empty()) {
		WriteLine(stderr, "vestrel-cli: " + args.error);
		Write(stderr, vestrel::cli::UsageText());
		return kTrouble;
	}

	// Absent or without its entry point, the plug-in is silently not used, as in the dialog.
	vestrel::DecoderPlugin plugin;
	if (args.decoderPlugin)
		plugin = vestrel::DecoderPlugin::Load();
	const vestrel::cli::SearchOptions search{plugin.entry(), args.charset, args.all, args.tryRotate};

	const bool named = args.files.size() > 1;
	ExitStatus status = kAllDecoded;
	for (const std::string& file : args.files)
		status = std::max(status, ProcessFile(file, args, search, named));
	return status;
}
