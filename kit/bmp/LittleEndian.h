#pragma once
// Little-endian field access for bitmap headers; callers check the bounds once per structure.

#include <cstddef>
#include <cstdint>

namespace vestrel::kit::bmp {

/// Unsigned 16-bit field at `p`.
inline uint16_t U16(const uint8_t* p)
{
	return uint16_t(p[0] | (p[1] << 8));
}
/// Unsigned 32-bit field at `p`.
inline uint32_t U32(const uint8_t* p)
{
	return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
/// Signed 32-bit field at `p` (two's complement).
inline int32_t I32(const uint8_t* p)
{
	return static_cast<int32_t>(U32(p));
}

} // namespace vestrel::kit::bmp
