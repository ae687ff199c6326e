#include "CameraDS.h"

namespace vestrel {

int CCameraDS::DeviceCount() { return 0; }
std::u16string CCameraDS::DeviceName(int) { return {}; }

} // namespace vestrel
