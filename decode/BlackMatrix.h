#pragma once
// The reader library's black matrices, made here once per picture: the finder census counts on the same matrix
// the readers are then given, and the whole-picture compare vectorises where the library's pixel loop does not.

#include "GrayImage.h"

#include <ZXing/BitMatrix.h>

#include <memory>

namespace vestrel {

/// How a picture is made black and white: as the reader library's binariser of that name does.
enum class Binarisation { GlobalHistogram, LocalAverage };

/// The black matrix the reader library's binariser makes of `grey` (rows packed), bit for bit; none where the
/// library makes none: a picture without contrast, read by its global black point.
std::shared_ptr<const ZXing::BitMatrix> MakeBlackMatrix(GrayImage grey, Binarisation binarisation);

} // namespace vestrel
