#include "Pdf417Reader.h"

namespace pdf417 {

std::string CPdf417Reader::decode(const ZXing::BitMatrix&) { return {}; }

} // namespace pdf417
