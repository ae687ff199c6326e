#pragma once
// The picture as the reader library's readers see it, its black matrix made here (BlackMatrix.h): the library's
// own binarisers set a pixel at a time, a fifth of a whole reading's cost, and the finder census before a
// reading would make the same matrix once more.

#include "BlackMatrix.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/Result.h>

#include <memory>
#include <optional>

namespace vestrel {

/// The grey image a view of packed rows shows, as every grey view made here is.
GrayImage ViewedGray(const ZXing::ImageView& view);

/// How the readers would binarise `view` under `hints`, when the matrix can be made here: a grey view of packed
/// rows, one symbol asked for, the global-histogram or local-average binariser, and the library version whose
/// readers take a matrix from outside. Nothing otherwise.
std::optional<Binarisation> OwnBinarisation(const ZXing::ImageView& view, const ZXing::DecodeHints& hints);

/// ZXing::ReadBarcode(view, hints), the 2-D readers given `matrix` (MakeBlackMatrix(view, binarisation), made
/// when they first ask when null); the 1-D readers take their rows from the library as before.
ZXing::Result ReadWithOwnMatrix(const ZXing::ImageView& view, const ZXing::DecodeHints& hints,
								Binarisation binarisation, std::shared_ptr<const ZXing::BitMatrix> matrix);

} // namespace vestrel
