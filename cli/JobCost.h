#pragma once
// What one file's job costs in memory, judged before its pixels exist, and what all jobs may take together.

#include "kit/formats/PictureFile.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vestrel::cli {

/// The peak memory of reading, decoding and searching one file of `fileBytes` bytes whose header declares
/// `declared`; without a declared size, the most any picture within the limits can cost. A size beyond the limits
/// (or of no pixels) costs the reading alone: the loader refuses it before making anything of that size.
std::size_t JobCost(const std::optional<kit::DeclaredSize>& declared, std::size_t fileBytes);

/// The default budget of all jobs together: half of what the kernel reports available in `meminfo`
/// (MemAvailable), so that the program leaves the rest to others; no limit when the file does not say.
std::size_t DefaultMemoryBudget(const std::string& meminfo = "/proc/meminfo");

} // namespace vestrel::cli
