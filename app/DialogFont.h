#pragma once
// The fonts the templates name, mapped to CJK-capable fonts that Linux desktops have.

#include <QFont>

#include <string_view>

namespace vestrel {

/// The template font: "新宋体" becomes a Song-style (serif) CJK font, every other face a sans-serif
/// CJK font; a generic font of the same style stands in when neither Noto CJK face is installed.
QFont DialogFont(std::u16string_view face, int pointSize);

} // namespace vestrel
