#pragma once
// Start-up: the application object runs the main dialog modally, and that is the whole program.

#include <QString>

namespace vestrel {

/// The name every message box carries: the executable's file name without its extension.
QString ApplicationNameFromPath(const QString& executablePath);

/// Prepares the running QApplication and runs the main dialog; the command line is not examined
/// (the program's entry point hands over a picture named on it).
class COrbiskApp
{
public:
	/// Runs the main dialog modally, first decoding `picture` once it shows when one is named;
	/// returns the process exit code.
	int InitInstance(const QString& picture = {});
};

} // namespace vestrel
