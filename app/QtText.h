#pragma once
// Text from the resource tables and the decoding core into Qt strings.

#include <QString>

#include <string_view>

namespace vestrel {

/// UTF-16 text as a QString.
inline QString ToQString(std::u16string_view text)
{
	return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace vestrel
