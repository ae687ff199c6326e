/*
 * Turns decode results into what the window shows: a table lookup names the symbology, and a
 * strict test decides whether a text is one web address.
 */
#include "SymbolWords.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <utility>

namespace vestrel {

namespace {

constexpr std::array<std::pair<std::string_view, const char*>, 17> kSymbologyNames{{
	{"Aztec", "Aztec"},
	{"Codabar", "Codabar"},
	{"Code39", "Code 39"},
	{"Code93", "Code 93"},
	{"Code128", "Code 128"},
	{"DataBar", "GS1 DataBar"},
	{"DataBarExpanded", "GS1 DataBar Expanded"},
	{"DataMatrix", "Data Matrix"},
	{"EAN-8", "EAN-8"},
	{"EAN-13", "EAN-13"},
	{"ITF", "ITF"},
	{"MaxiCode", "MaxiCode"},
	{"MicroQRCode", "Micro QR Code"},
	{"PDF417", "PDF417"},
	{"QRCode", "QR Code"},
	{"UPC-A", "UPC-A"},
	{"UPC-E", "UPC-E"},
}};

} // namespace

QString SymbologyName(std::string_view format)
{
	if (format.empty())
		return QStringLiteral("doDecode.so");
	// The match is exact, case included: "QRCode" gives "QR Code", while "qrcode" comes back as it
	// is.
	const auto known = std::find_if(kSymbologyNames.begin(), kSymbologyNames.end(),
									[format](const auto& entry) { return entry.first == format; });
	return known != kSymbologyNames.end() ? QString::fromLatin1(known->second)
										  : QString::fromUtf8(format.data(), qsizetype(format.size()));
}

QUrl WebAddress(const QString& text)
{
	const QString trimmed = text.trimmed();
	const bool web = trimmed.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
					 trimmed.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
	// White space around the text is already trimmed, so any found here lies inside it: a link
	// followed by another word is refused.
	if (!web || std::any_of(trimmed.begin(), trimmed.end(),
							[](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }))
		return {};
	const QUrl url(trimmed, QUrl::StrictMode);
	// The prefix test passes a scheme with nothing after it; requiring a host refuses that.
	return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

} // namespace vestrel
