#pragma once
// Words a reader of the window understands for what a decode found: the symbology's common name, and the text as a
// web address when it is exactly one.

#include <QString>
#include <QUrl>

#include <string_view>

namespace vestrel {

/// The symbology as people write it ("QR Code", "Data Matrix", "Code 128") for the reader library's name of it
/// ("QRCode", "DataMatrix", "Code128"); the plug-in, which names none, is "doDecode.so"; an unknown name stays.
QString SymbologyName(std::string_view format);

/// The text as a web address (http or https, a host, nothing else around it); empty when it is none.
QUrl WebAddress(const QString& text);

} // namespace vestrel
