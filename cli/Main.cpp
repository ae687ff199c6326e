// vestrel-cli: the still-picture procedure for scripts, one result per file.

#include "Arguments.h"
#include "FileJobs.h"
#include "Json.h"
#include "ReadableFile.h"

#include "decode/DecoderPlugin.h"
#include "decode/StillDecode.h"
#include "decode/TextConversion.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kDecoded = "解码成功";
constexpr std::string_view kNotFound = "未找到二维码/条形码";

enum ExitStatus { kAllDecoded = 0, kNotAllDecoded = 1, kTrouble = 2 };

void Write(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

void WriteLine(std::FILE* stream, std::string_view text)
{
	Write(stream, text);
	Write(stream, "\n");
	std::fflush(stream);
}

/// What one file gives: its lines for standard output and standard error, and its exit status.
struct FileReport
{
	std::optional<std::string> out;
	std::optional<std::string> err;
	int status = kAllDecoded;
};

// One file through the five attempts.
FileReport DecodeFile(const std::string& file, const vestrel::cli::Arguments& args, vestrel::DoDecodeFn plugin, bool named)
{
	FileReport report;
	if (const std::string reason = vestrel::cli::UnreadableReason(file); !reason.empty()) {
		report.err = "vestrel-cli: cannot read " + file + ": " + reason;
		report.status = kTrouble;
		return report;
	}
	const vestrel::StillResult result = vestrel::DecodeStillFile(file, plugin, args.charset);
	const bool decoded = result.outcome.success;
	const std::string prefix = named ? file + ": " : std::string();
	if (args.json)
		report.out = vestrel::cli::JsonLine(file, decoded ? kDecoded : kNotFound, result);
	else if (decoded)
		report.out = prefix + vestrel::WideToUtf8(result.outcome.text);
	else
		report.err = prefix + std::string(kNotFound);
	report.status = decoded ? kAllDecoded : kNotAllDecoded;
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
	if (!args.error.empty()) {
		WriteLine(stderr, "vestrel-cli: " + args.error);
		Write(stderr, vestrel::cli::UsageText());
		return kTrouble;
	}

	// Absent or without its entry point, the plug-in is silently not used, as in the dialog.
	vestrel::DecoderPlugin plugin;
	if (args.decoderPlugin)
		plugin = vestrel::DecoderPlugin::Load();

	const bool named = args.files.size() > 1;
	// A plug-in may keep its result in one static buffer, so it is asked from one thread at a time.
	const unsigned jobs = plugin ? 1 : args.jobs ? args.jobs : std::max(1u, std::thread::hardware_concurrency());
	std::vector<FileReport> reports(args.files.size());
	int status = kAllDecoded;
	vestrel::cli::RunInOrder(
		args.files.size(), jobs, [&](std::size_t i) { reports[i] = DecodeFile(args.files[i], args, plugin.entry(), named); },
		[&](std::size_t i) {
			FileReport& report = reports[i];
			if (report.out)
				WriteLine(stdout, *report.out);
			if (report.err)
				WriteLine(stderr, *report.err);
			if (report.status == kTrouble)
				status = kTrouble;
			else if (report.status == kNotAllDecoded && status == kAllDecoded)
				status = kNotAllDecoded;
			report = FileReport(); // the memory of a long batch's texts goes as soon as they are written
		});
	return status;
}
