#include "Resample.h"

namespace kit {

bool Resample(Picture&, uint32_t, uint32_t, ResampleMode) { return false; }

} // namespace kit
