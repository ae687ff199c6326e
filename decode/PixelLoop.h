#pragma once
// The decoding core's whole-picture loops are marked as the kit's are.

#include "kit/PixelLoop.h"
