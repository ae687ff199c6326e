// vestrel-cli: the still-picture procedure for scripts, one result per file.

#include "Arguments.h"
#include "AttemptLog.h"
#include "FileJobs.h"
#include "JobAdmission.h"
#include "JobCost.h"
#include "Json.h"
#include "MemoryBudget.h"
#include "MessageLanguage.h"
#include "StandardOutput.h"
#include "search/FindInInput.h"
#include "search/Sequences.h"

#include "decode/DecoderPlugin.h"
#include "kit/formats/PictureFile.h"
#include "platform/TerminalText.h"
#include "platform/Utf8.h"
#include "res/Strings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// --json's "status" values: the design's words, whatever the user's language.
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

/// What each stream escapes; see platform/TerminalText.h.
struct OutputEscaping
{
	vestrel::Escaping text;      ///< decoded text on standard output
	vestrel::Escaping name;      ///< file names on standard output
	vestrel::Escaping errorName; ///< file names on standard error
};

/// The lines one file gives, in the order they are written, and its status.
struct FileReport
{
	std::vector<std::pair<std::FILE*, std::string>> lines;
	ExitStatus status = kAllDecoded;
};

/// What a file whose decoding passed --timeout gives, whether its search stopped between attempts or was given
/// up on while a reader still ran.
FileReport TimeoutReport(const std::string& file, const vestrel::cli::Arguments& args, const OutputEscaping& escaping)
{
	char seconds[32];
	std::snprintf(seconds, sizeof seconds, "%g", args.timeout);
	const std::string message = "timeout (no result within " + std::string(seconds) + " s)";
	FileReport report;
	if (args.json)
		report.lines.emplace_back(
			stdout, vestrel::cli::JsonErrorLine(file, vestrel::ReasonName(vestrel::FailureReason::Timeout), message));
	report.lines.emplace_back(stderr,
							  "vestrel-cli: " + vestrel::EscapeBytes(file, escaping.errorName) + ": " + message);
	report.status = kTrouble;
	return report;
}

/// The search options of one file: its deadline starts when its picture is loaded, so that neither waiting for
/// memory nor reading counts. Without the plug-in the runner also stops waiting for the file then: a reader
/// that cannot be interrupted holds up no later file. A plug-in may keep its result in one static buffer, and the
/// thread taking over from a given-up job would call it beside the late one: with it, only the attempts stop.
vestrel::SearchOptions WithDeadline(const vestrel::SearchOptions& search, double seconds,
									vestrel::cli::JobControl& control)
{
	vestrel::SearchOptions options = search;
	if (seconds > 0) {
		const auto limit =
			std::chrono::duration_cast<vestrel::Deadline::Clock::duration>(std::chrono::duration<double>(seconds));
		options.decode.deadline = vestrel::Deadline::After(limit);
		if (!options.decode.plugin)
			control.GiveUpAt(*options.decode.deadline.at());
	}
	return options;
}

/// Reads, decodes and reports one file.
FileReport ProcessFile(const std::string& file, const vestrel::cli::Arguments& args,
					   const vestrel::SearchOptions& search, bool named, const OutputEscaping& escaping,
					   const std::string& nothingFound, vestrel::cli::MemoryBudget& budget,
					   vestrel::cli::JobControl& control)
{
	using namespace vestrel;
	using namespace vestrel::cli;
	FileReport report;
	// Held until the search ends: the picture and the search's copies of it are what the budget is for.
	JobAdmission admission(budget, args.memory != 0, file == "-");
	const auto line = [&](std::FILE* stream, std::string text) { report.lines.emplace_back(stream, std::move(text)); };
	InputPicture input = LoadFile(
		file, [&](const kit::FileHead& head) { return admission.AtHead(head); },
		[&](std::span<const uint8_t> bytes) { return admission.OnceRead(bytes); });
	const std::string errorName = EscapeBytes(file, escaping.errorName);
	if (const kit::InputFailure& unread = input.failure) {
		if (args.json)
			line(stdout, JsonErrorLine(file, kit::InputReasonName(unread.reason), unread.detail));
		line(stderr, "vestrel-cli: " + errorName + ": " + unread.detail);
		report.status = kTrouble;
		return report;
	}

	const SearchResult found = FindInInput(std::move(input), WithDeadline(search, args.timeout, control));
	const std::vector<FoundSymbol>& symbols = found.symbols;
	if (args.verbose) {
		for (const std::string& attempt : AttemptLines(found))
			line(stderr, "vestrel-cli: " + errorName + ": " + attempt);
		if (symbols.empty())
			line(stderr, "vestrel-cli: " + errorName + ": " + ReasonLine(found.failure));
		for (const FoundSymbol& symbol : symbols) {
			std::string place = PartLabel(symbol);
			if (place.empty())
				continue;
			if (!symbol.part.id.empty())
				place += " of sequence " + EscapeBytes(symbol.part.id, escaping.errorName);
			line(stderr, "vestrel-cli: " + errorName + ": " + place);
		}
	}
	// A search the deadline ended is no answer, even with symbols found before it: the file timed out.
	if (found.failure.reason == FailureReason::Timeout) {
		FileReport timedOut = TimeoutReport(file, args, escaping);
		report.lines.insert(report.lines.end(), timedOut.lines.begin(), timedOut.lines.end());
		report.status = timedOut.status;
		return report;
	}
	const std::string_view status = symbols.empty() ? kNotFound : kDecoded;
	if (args.json)
		line(stdout, args.all ? JsonAllLine(file, status, found) : JsonLine(file, status, found));
	else if (symbols.empty())
		line(stderr, (named ? errorName + ": " : std::string()) + nothingFound);
	const std::string prefix = named ? EscapeBytes(file, escaping.name) + ": " : std::string();
	for (const FoundSymbol& symbol : args.json ? std::vector<FoundSymbol>{} : symbols) {
		const std::string format = args.showFormat && !symbol.format.empty() ? symbol.format + ": " : std::string();
		// A part on its own says so to a person, lest it be taken for the whole text; a script gets the symbol's
		// own text, and its place from --json or --verbose.
		const std::string part = escaping.text.terminal ? PartLabel(symbol) : std::string();
		line(stdout,
			 prefix + format + (part.empty() ? std::string() : part + ": ") + EscapeText(symbol.text, escaping.text));
	}
	report.status = symbols.empty() ? kNotAllDecoded : kAllDecoded;
	return report;
}

} // namespace

int main(int argc, char** argv)
{
	const std::vector<std::string_view> rawArgs(argv + (argc > 0 ? 1 : 0), argv + argc);
	const vestrel::cli::Arguments args = vestrel::cli::ParseArguments(rawArgs);
	vestrel::cli::StandardOutput out;
	// Every way out goes through here: a failed standard output makes any run a failure.
	const auto finish = [&out](ExitStatus status) {
		if (out.error() == 0)
			return status;
		if (const std::string message = vestrel::cli::OutputFailureMessage(out.error()); !message.empty())
			WriteLine(stderr, message);
		return kTrouble;
	};
	if (args.help) {
		out.Write(vestrel::cli::UsageText());
		return finish(kAllDecoded);
	}
	if (args.version) {
		out.Write(vestrel::cli::VersionText());
		return finish(kAllDecoded);
	}
	if (!args.error.empty()) {
		// It may quote an argument, such as a file name a glob made that starts with '-'.
		const vestrel::Escaping escaping{.terminal = isatty(STDERR_FILENO) == 1};
		WriteLine(stderr, "vestrel-cli: " + vestrel::EscapeBytes(args.error, escaping));
		Write(stderr, vestrel::cli::UsageText());
		return kTrouble;
	}

	// Absent or without its entry point, the plug-in is silently not used, as in the dialog.
	vestrel::DecoderPlugin plugin;
	if (args.decoderPlugin)
		plugin = vestrel::DecoderPlugin::Load();
	vestrel::DecodeOptions decode{plugin.entry(), args.charset};
	decode.choices = args.choices;
	const vestrel::SearchOptions search{decode, args.all, args.tryRotate, {}};

	const bool named = args.files.size() > 1;
	const std::string nothingFound = vestrel::cli::NothingFoundMessage(
		vestrel::cli::SpeaksChinese([](const char* name) { return std::getenv(name); }));
	// A terminal gets inert text, a pipe or a file the text as it is; with several files every line is one file's.
	const bool outTerminal = isatty(STDOUT_FILENO) == 1, errTerminal = isatty(STDERR_FILENO) == 1;
	const OutputEscaping escaping{{.terminal = outTerminal && !args.raw, .lineBreaks = named},
								  {.terminal = outTerminal, .lineBreaks = named},
								  {.terminal = errTerminal, .lineBreaks = named}};
	// A plug-in may keep its result in one static buffer, so it is asked from one thread at a time.
	const unsigned jobs = plugin ? 1 : args.jobs ? args.jobs : std::max(1u, std::thread::hardware_concurrency());
	vestrel::cli::MemoryBudget budget(args.memory ? args.memory : vestrel::cli::DefaultMemoryBudget());
	std::vector<FileReport> reports(args.files.size());
	ExitStatus status = kAllDecoded;
	// Once standard output has failed, the files not yet begun are left alone: their results could not go out.
	std::atomic<bool> stopped{false};
	const bool lateJobs = vestrel::cli::RunInOrder(
		args.files.size(), jobs,
		[&](std::size_t i, vestrel::cli::JobControl& control) {
			if (!stopped)
				reports[i] = ProcessFile(args.files[i], args, search, named, escaping, nothingFound, budget, control);
		},
		[&](std::size_t i, bool finished) {
			// A job given up on still writes its own report later: this thread leaves that one alone.
			const FileReport given = finished ? FileReport() : TimeoutReport(args.files[i], args, escaping);
			const FileReport& report = finished ? reports[i] : given;
			for (const auto& [stream, text] : report.lines) {
				if (stopped)
					break;
				if (stream != stdout)
					WriteLine(stream, text);
				else if (!out.WriteLine(text))
					stopped = true;
			}
			status = std::max(status, report.status);
			if (finished)
				reports[i] = FileReport(); // a long batch's texts go as soon as they are written
		});
	const ExitStatus end = finish(status);
	if (lateJobs) {
		// A reader given up on still runs, on what this function owns: the process ends here without waiting
		// for it or destroying anything it reads. Every result has been written and flushed.
		std::fflush(nullptr);
		std::_Exit(end);
	}
	return end;
}
