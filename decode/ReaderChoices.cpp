/*
 * Turns a user's comma-separated list of symbology names into reader flags, and builds the texts
 * that list or correct those names. Parsing and help both walk kReadFormatList, so a name shown as
 * known is also accepted. One bad entry rejects the whole list.
 */
#include "ReaderChoices.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vestrel {

namespace {

bool SameName(std::string_view a, std::string_view b)
{
	// The casts matter because tolower is undefined for negative char values.
	return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
			   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
		   });
}

// "EAN-13" and "ean13" name the same symbology; the hyphen is only written where the known name has one.
bool Names(std::string_view given, ZXing::BarcodeFormat format)
{
	const std::string_view known = ZXing::ToString(format);
	std::string bare(known);
	std::erase(bare, '-');
	return SameName(given, known) || SameName(given, bare);
}

std::string_view Trimmed(std::string_view text)
{
	const std::size_t first = text.find_first_not_of(' ');
	if (first == std::string_view::npos)
		return {};
	// For " ean13 " first is 1 and the last non-space is 5, giving a length of 5.
	return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::vector<std::string_view> FormatNames()
{
	std::vector<std::string_view> names;
	for (const ZXing::BarcodeFormat format : kReadFormatList)
		names.emplace_back(ZXing::ToString(format));
	return names;
}

std::string KnownFormatNames()
{
	std::string known;
	for (const std::string_view name : FormatNames())
		known += (known.empty() ? "" : ", ") + std::string(name);
	return known;
}

std::string FormatsRefusal(std::string_view given)
{
	return "unknown format in " + std::string(given) + " (known: " + KnownFormatNames() + ")";
}

std::optional<ZXing::BarcodeFormats> ParseFormats(std::string_view list)
{
	ZXing::BarcodeFormats formats;
	while (!list.empty()) {
		// Without a comma this is npos, and substr then takes the whole remainder.
		const std::size_t comma = list.find(',');
		const std::string_view name = Trimmed(list.substr(0, comma));
		const auto known = std::find_if(kReadFormatList.begin(), kReadFormatList.end(),
										[&](ZXing::BarcodeFormat f) { return Names(name, f); });
		if (name.empty() || known == kReadFormatList.end())
			return std::nullopt;
		// Flags are combined, so a name given twice has no further effect.
		formats |= *known;
		list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
		// Checked here because "ean13," leaves an empty rest, which would end the loop as a
		// success.
		if (comma != std::string_view::npos && Trimmed(list).empty())
			return std::nullopt; // a trailing comma names nothing
	}
	// Reached with no flags when the list was empty from the start and the loop never ran.
	if (formats.empty())
		return std::nullopt;
	return formats;
}

} // namespace vestrel
