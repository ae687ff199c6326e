#pragma once
// Where the running program, or a library of it, lives: plug-ins are only ever loaded from there.

#include <filesystem>

namespace vestrel {

/// Absolute folder of the running executable (from /proc/self/exe); empty when it cannot be found.
std::filesystem::path ExecutableDir();

/// Absolute folder of the shared library whose code or data holds `address`, symbolic links resolved as for the
/// executable; empty when the address lies in no library or the loader knows the library only by a relative name,
/// which would be taken from the working directory.
std::filesystem::path LibraryDir(const void* address);

} // namespace vestrel
