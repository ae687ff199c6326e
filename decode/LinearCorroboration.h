#pragma once
// A 1-D reading from a picture the thorough stage altered is believed only when scan lines away from the one
// that read it say the same: the reader library settles for two neighbouring lines, and on a filtered picture
// two neighbouring lines share their noise, so a chance reading whose check digit happens to fit passes there.

#include "DecodeOutcome.h"
#include "GrayImage.h"
#include "ReaderChoices.h"

#include <string_view>

namespace vestrel {

/// Whether the outcome is a reading of a 1-D symbology (UPC/EAN, Code 39, Code 128, ITF), which nothing but a
/// check digit guards, if that.
bool IsLinearReading(const DecodeOutcome& outcome);

/// Turns a 1-D reading that failed a check into no reading, saying why (`why` follows the symbology's name).
void RefuseLinearReading(DecodeOutcome& outcome, std::string_view why);

/// Whether a line of `grey` (the loaded picture at `scale`, as an attempt altered it) lying apart from the lines
/// the 1-D reading in `outcome` was read on (its points in `grey`'s pixels) reads the same text in the same
/// symbology. The lines are read as the reading was: by the reader library, with the user's Code 39 choice; an
/// add-on is not asked for again.
bool LinearReadingCorroborated(GrayImage grey, double scale, const DecodeOutcome& outcome,
							   const ReaderChoices& choices);

/// Whether at least `wanted` lines beyond those the 1-D reading in `outcome` was read on (its points in `grey`'s
/// pixels), within half the symbol's length, read the same text, read as LinearReadingCorroborated reads them.
bool LinesBeyondAgree(GrayImage grey, const DecodeOutcome& outcome, const ReaderChoices& choices, int wanted);

} // namespace vestrel
