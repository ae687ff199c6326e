#include "ReaderChoices.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace vestrel {

namespace {

// Our own PDF417 stage and the reader library use the same name, so one table serves both.
constexpr std::array kNamed{
	ZXing::BarcodeFormat::QRCode, ZXing::BarcodeFormat::DataMatrix, ZXing::BarcodeFormat::PDF417,
	ZXing::BarcodeFormat::UPCA,   ZXing::BarcodeFormat::UPCE,       ZXing::BarcodeFormat::EAN8,
	ZXing::BarcodeFormat::EAN13,  ZXing::BarcodeFormat::Code39,     ZXing::BarcodeFormat::Code128,
	ZXing::BarcodeFormat::ITF,
};

bool SameName(std::string_view a, std::string_view b)
{
	return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
			   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
		   });
}

} // namespace

std::vector<std::string_view> FormatNames()
{
	std::vector<std::string_view> names;
	for (const ZXing::BarcodeFormat format : kNamed)
		names.emplace_back(ZXing::ToString(format));
	return names;
}

std::optional<ZXing::BarcodeFormats> ParseFormats(std::string_view list)
{
	ZXing::BarcodeFormats formats;
	while (!list.empty()) {
		const std::size_t comma = list.find(',');
		const std::string_view name = list.substr(0, comma);
		const auto known = std::find_if(kNamed.begin(), kNamed.end(),
										[&](ZXing::BarcodeFormat f) { return SameName(name, ZXing::ToString(f)); });
		if (known == kNamed.end())
			return std::nullopt;
		formats |= *known;
		list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
		if (comma != std::string_view::npos && list.empty())
			return std::nullopt; // a trailing comma names nothing
	}
	if (formats.empty())
		return std::nullopt;
	return formats;
}

} // namespace vestrel
