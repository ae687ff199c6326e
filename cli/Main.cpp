// vestrel-cli: the still-picture procedure for scripts, one result per file.

#include "Arguments.h"
#include "Json.h"
#include "ReadableFile.h"

#include "decode/DecoderPlugin.h"
#include "decode/StillDecode.h"
#include "decode/TextConversion.h"

#include <cstdio>
#include <string>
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

// One file through the five attempts; returns whether it decoded.
bool DecodeFile(const std::string& file, const vestrel::cli::Arguments& args, vestrel::DoDecodeFn plugin, bool named)
{
	const vestrel::StillResult result = vestrel::DecodeStillFile(file, plugin, args.charset);
	const bool decoded = result.outcome.success;
	const std::string prefix = named ? file + ": " : std::string();
	if (args.json)
		WriteLine(stdout, vestrel::cli::JsonLine(file, decoded ? kDecoded : kNotFound, result));
	else if (decoded)
		WriteLine(stdout, prefix + vestrel::WideToUtf8(result.outcome.text));
	else
		WriteLine(stderr, prefix + std::string(kNotFound));
	return decoded;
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
	int status = kAllDecoded;
	for (const std::string& file : args.files) {
		if (const std::string reason = vestrel::cli::UnreadableReason(file); !reason.empty()) {
			WriteLine(stderr, "vestrel-cli: cannot read " + file + ": " + reason);
			status = kTrouble;
			continue;
		}
		if (!DecodeFile(file, args, plugin.entry(), named) && status == kAllDecoded)
			status = kNotAllDecoded;
	}
	return status;
}
