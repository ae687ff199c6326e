#pragma once
// The help and about texts of an English desktop, where the design's usage text speaks of Windows.

#include <QString>

namespace vestrel {

/// How to read pictures and cameras, the shortcuts, the command line and the plug-ins, in Linux terms.
QString LinuxHelpText();

/// The version, the licence and where the manuals are.
QString AboutText();

} // namespace vestrel
