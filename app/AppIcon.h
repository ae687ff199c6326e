#pragma once
// Icon 128, the application icon, from the program's built-in resources.

#include <QIcon>

namespace vestrel {

/// All sizes of icon 128 (16, 24, 32, 48 and 256 pixels).
QIcon AppIcon();

} // namespace vestrel
