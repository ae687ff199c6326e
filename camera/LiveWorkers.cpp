/*
 * Both worker procedures return at once without touching the dialog.
 */
#include "LiveWorkers.h"

namespace vestrel {

void DirectShowDecodeThread(LiveDialog&) {}
void CameraDllDecodeThread(LiveDialog&) {}

} // namespace vestrel
