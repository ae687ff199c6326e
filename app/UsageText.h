#pragma once
// The usage text of the about box.

#include <QString>

#include <string_view>
#include <vector>

namespace vestrel {

/// Number of lines of the usage text.
inline constexpr int kUsageLineCount = 49;

/// The usage text, built anew: 49 lines, each ending with CR LF.
QString BuildUsageText();

/// The usage text's lines without indent or CR LF, in order, for the translation catalog's check.
std::vector<std::u16string_view> UsageLineTexts();

} // namespace vestrel
