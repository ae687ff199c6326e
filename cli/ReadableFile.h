#pragma once
// The check that tells "cannot read this file" apart from "no symbol in it".

#include <string>

namespace vestrel::cli {

/// Empty when the file can be opened for reading; otherwise the reason (strerror).
std::string UnreadableReason(const std::string& path);

} // namespace vestrel::cli
