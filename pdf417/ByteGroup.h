#pragma once
// Byte compaction: a group of up to 5 codewords to bytes.

#include <span>
#include <string>

namespace vestrel::pdf417 {

/// Five codewords are a base-900 number written as 6 bytes, most significant first; fewer codewords
/// are one byte each, the low 8 bits of its value.
std::string ByteGroup(std::span<const int> codewords);

} // namespace vestrel::pdf417
