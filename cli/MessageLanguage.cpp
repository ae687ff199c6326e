/*
 * Picks Chinese or English by walking the colon-separated language list taken from the
 * environment, and gives the message to match.
 */
#include "MessageLanguage.h"

#include "platform/Utf8.h"
#include "res/Strings.h"

#include <string_view>

namespace vestrel::cli {

namespace {

// The window's English catalogue says the same; a test holds the two together.
constexpr std::string_view kNothingFoundInEnglish = "No QR Code or barcode found";

bool StartsWith(std::string_view text, std::string_view prefix)
{
	// substr stops at the end of the text, so one shorter than the prefix compares unequal.
	return text.substr(0, prefix.size()) == prefix;
}

/// The user's languages in order of preference.
std::string LanguageList(const EnvironmentLookup& lookup)
{
	// A variable set to nothing counts as unset, and the next one is tried.
	if (const char* languages = lookup("LANGUAGE"); languages && *languages)
		return languages;
	for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
		if (const char* value = lookup(name); value && *value)
			return value;
	return {};
}

} // namespace

bool SpeaksChinese(const EnvironmentLookup& lookup)
{
	const std::string list = LanguageList(lookup);
	std::string_view rest = list;
	// With "fr:zh_TW:en", fr matches neither prefix and is skipped, zh_TW answers true, and en is
	// not looked at.
	while (!rest.empty()) {
		const auto colon = rest.find(':');
		const std::string_view language = rest.substr(0, colon);
		if (StartsWith(language, "zh"))
			return true;
		if (StartsWith(language, "en"))
			return false;
		// The last entry has no colon: npos + 1 would wrap to 0 and read the same entry for ever.
		rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
	}
	return false;
}

std::string NothingFoundMessage(bool chinese)
{
	return chinese ? WideToUtf8(res::kStatusNothingFound) : std::string(kNothingFoundInEnglish);
}

} // namespace vestrel::cli
