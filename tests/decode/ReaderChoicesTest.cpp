// The one reading of a list of symbology names, shared by vestrel-cli's --formats and the library's formats.

#include "decode/ReaderChoices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using ZXing::BarcodeFormat;

TEST(ReaderChoices, FormatListsAreReadOneWay)
{
	struct Case
	{
		const char* list;
		std::optional<ZXing::BarcodeFormats> formats; ///< nothing: refused
	};
	const Case cases[] = {
		{"QRCode", BarcodeFormat::QRCode},
		{"qrcode", BarcodeFormat::QRCode},
		{"EAN-13", BarcodeFormat::EAN13},
		{"ean13", BarcodeFormat::EAN13}, // the hyphen is optional
		{"UPCA,upc-e", BarcodeFormat::UPCA | BarcodeFormat::UPCE},
		{"QRCode , EAN-8", BarcodeFormat::QRCode | BarcodeFormat::EAN8}, // spaces around commas
		{" Code128 ", BarcodeFormat::Code128},
		{"QRCode,QRCode", BarcodeFormat::QRCode},
		{"PDF417,DataMatrix,Code39,ITF",
		 BarcodeFormat::PDF417 | BarcodeFormat::DataMatrix | BarcodeFormat::Code39 | BarcodeFormat::ITF},
		{"Aztec", std::nullopt}, // read by the library, but not here
		{"QRCode,Code93", std::nullopt},
		{"QR Code", std::nullopt}, // a space inside a name is no hyphen
		{"EAN13-", std::nullopt},  // hyphens only where the name has them
		{"E-AN13", std::nullopt},
		{"", std::nullopt},
		{" ", std::nullopt},
		{"QRCode,", std::nullopt}, // a trailing comma names nothing
		{"QRCode, ", std::nullopt},
		{",QRCode", std::nullopt},
		{"QRCode,,EAN-8", std::nullopt},
	};
	for (const Case& c : cases) {
		const auto read = vestrel::ParseFormats(c.list);
		ASSERT_EQ(read.has_value(), c.formats.has_value()) << '"' << c.list << '"';
		if (read) {
			EXPECT_TRUE(*read == *c.formats) << '"' << c.list << '"';
		}
	}
}

TEST(ReaderChoices, EveryNameReadsAndTheRefusalListsThemAll)
{
	const std::string refusal = vestrel::FormatsRefusal("Aztec");
	EXPECT_EQ(refusal.rfind("unknown format in Aztec (known: QRCode, ", 0), 0u) << refusal;
	ZXing::BarcodeFormats all;
	for (const std::string_view name : vestrel::FormatNames()) {
		EXPECT_NE(refusal.find(name), std::string::npos) << name;
		const auto read = vestrel::ParseFormats(name);
		ASSERT_TRUE(read) << name;
		all |= *read;
	}
	EXPECT_TRUE(all == vestrel::kReadFormats);
}

} // namespace
