#pragma once
// The usage text of the about box.

#include <QString>

namespace vestrel {

/// Number of lines of the usage text.
inline constexpr int kUsageLineCount = 49;

/// The usage text, built anew: 49 lines, each ending with CR LF.
QString BuildUsageText();

} // namespace vestrel
