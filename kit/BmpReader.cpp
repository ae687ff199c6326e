#include "BmpReader.h"

namespace kit {

Picture LoadBmp(std::span<const uint8_t>) { return {}; }
Picture LoadBmp(const std::filesystem::path&) { return {}; }

} // namespace kit
