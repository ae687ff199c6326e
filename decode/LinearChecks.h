#pragma once
// The checks a 1-D text read by the design's five attempts must pass before it is shown. The reader library settles
// for two neighbouring lines and, for ITF, for any run of digit pairs up to something that looks like a stop
// pattern: a tilted symbol left through its edge, or one cut or covered at an end, gives a run of its own digits.

#include "DecodeOutcome.h"
#include "GrayImage.h"
#include "ReaderChoices.h"

#include <string>

namespace vestrel {

/// Why a 1-D reading of the grey image it was read in (its points in that image's pixels) is not believed, to follow
/// its symbology's name ("ITF" + " whose bars go on beside its quiet zone"); empty when it stands.
std::string LinearRefusal(GrayImage grey, const DecodeOutcome& outcome, const ReaderChoices& choices);

/// LinearRefusal's checks of an ITF reading alone, its quiet zones and its pattern, which no line apart and no
/// other scale makes up for; empty for a reading of another symbology.
std::string ItfRefusal(GrayImage grey, const DecodeOutcome& outcome);

} // namespace vestrel
