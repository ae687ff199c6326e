#pragma once
// Where the running program lives: plug-ins are only ever loaded from there.

#include <filesystem>

namespace vestrel {

/// Absolute folder of the running executable (from /proc/self/exe); empty when it cannot be found.
std::filesystem::path ExecutableDir();

} // namespace vestrel
