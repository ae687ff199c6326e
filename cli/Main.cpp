// vestrel-cli: the still-picture procedure for scripts, one result per file.

#include "Arguments.h"
#include "AttemptLog.h"
#include "FileJobs.h"
#include "FindSymbols.h"
#include "InputFile.h"
#include "Json.h"
#include "Sequences.h"
#include "TerminalText.h"

#include "decode/DecoderPlugin.h"
#include "kit/formats/PictureFile.h"
#include "platform/Utf8.h"
#include "res/Strings.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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

/// The lines one file gives, in the order they are written, and its status.
struct FileReport
{
	std::vector<std::pair<std::FILE*, std::string>> lines;
	ExitStatus status = kAllDecoded;
};

/// Reads, decodes and reports one file.
FileReport ProcessFile(const std::string& file, const vestrel::cli::Arguments& args,
					   const vestrel::cli::SearchOptions& search, bool named)
{
	using namespace vestrel::cli;
	FileReport report;
	const auto line = [&](std::FILE* stream, std::string text) { report.lines.emplace_back(stream, std::move(text)); };
	kit::LoadedPicture loaded;
	vestrel::Failure unread;
	{
		// The file's bytes go as soon as the picture is made: they are as large as it is.
		const InputBytes input = ReadInput(file);
		if (input.failure) {
			unread = input.failure;
		} else {
			loaded = kit::LoadPicture(input.bytes);
			if (!loaded.error.empty())
				unread = {vestrel::cli::LoadReason(loaded.failure), loaded.error};
		}
	}
	if (unread) {
		if (args.json)
			line(stdout, JsonErrorLine(file, unread.reason, unread.detail));
		line(stderr, "vestrel-cli: " + file + ": " + unread.detail);
		report.status = kTrouble;
		return report;
	}

	const SearchResult found = FindSymbols(std::move(loaded.picture), search);
	const std::vector<FoundSymbol>& symbols = found.symbols;
	if (args.verbose) {
		for (const std::string& attempt : AttemptLines(found))
			line(stderr, "vestrel-cli: " + file + ": " + attempt);
		if (symbols.empty())
			line(stderr, "vestrel-cli: " + file + ": " + ReasonLine(found.failure));
	}
	const std::string_view status = symbols.empty() ? kNotFound : kDecoded;
	const std::string prefix = named ? file + ": " : std::string();
	if (args.json)
		line(stdout, args.all ? JsonAllLine(file, status, found) : JsonLine(file, status, found));
	else if (symbols.empty())
		line(stderr, prefix + std::string(kNotFound));
	for (const FoundSymbol& symbol : args.json ? std::vector<FoundSymbol>{} : symbols) {
		const std::string format = args.showFormat && !symbol.format.empty() ? symbol.format + ": " : std::string();
		const std::string text = args.raw ? vestrel::WideToUtf8(symbol.text) : EscapeControls(symbol.text);
		// A part on its own says so: it is never to be taken for the whole text.
		const std::string part = PartLabel(symbol);
		line(stdout, prefix + format + (part.empty() ? std::string() : part + ": ") + text);
	}
	report.status = symbols.empty() ? kNotAllDecoded : kAllDecoded;
	return report;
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
	vestrel::DecodeOptions decode{plugin.entry(), args.charset};
	decode.choices = args.choices;
	const vestrel::cli::SearchOptions search{decode, args.all, args.tryRotate};

	const bool named = args.files.size() > 1;
	// A plug-in may keep its result in one static buffer, so it is asked from one thread at a time.
	const unsigned jobs = plugin ? 1 : args.jobs ? args.jobs : std::max(1u, std::thread::hardware_concurrency());
	std::vector<FileReport> reports(args.files.size());
	ExitStatus status = kAllDecoded;
	vestrel::cli::RunInOrder(
		args.files.size(), jobs, [&](std::size_t i) { reports[i] = ProcessFile(args.files[i], args, search, named); },
		[&](std::size_t i) {
			for (const auto& [stream, text] : reports[i].lines)
				WriteLine(stream, text);
			status = std::max(status, reports[i].status);
			reports[i] = FileReport(); // a long batch's texts go as soon as they are written
		});
	return status;
}
