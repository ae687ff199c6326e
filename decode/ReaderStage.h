#pragma once
// The reader-library stage of the decode chain: QR Code, Data Matrix and the 1-D symbologies.

#include "DecodeOptions.h"
#include "DecodeOutcome.h"
#include "MarkedPoint.h"
#include "RGBLuminanceSource.h"
#include "ReaderChoices.h"

#include "pdf417/Pdf417Reader.h"

#include <ZXing/DecodeHints.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vestrel {

/// The reader settings of a variant: the chosen formats, try harder only for still pictures (which puts the
/// 2-D readers first), the global-histogram binariser, no rotation, no downscaling; add-ons and Code 39 as
/// chosen.
ZXing::DecodeHints ReaderHints(DecodeSettings settings, const ReaderChoices& choices = {});

/// What the reader library read in one symbol, before it becomes display text.
struct ReaderSymbol
{
	std::string bytes;     ///< content bytes, without character-set conversion
	std::string utf8;      ///< the library's own reading: the declared set, else its per-symbology default or guess
	bool declared = false; ///< the symbol declared its character set (an ECI)
	std::string format;    ///< the symbology as the library names it
	std::string addOn;     ///< the EAN/UPC add-on's digits, already appended to bytes and utf8; empty if none
	SequencePart part;     ///< its place in a structured-append sequence, if it has one
	/// With `declared`, the bytes split where the ECI in force changes, to be read as the PDF417 stage reads its
	/// runs: the library cuts a UTF-8 text at its first ill-formed byte. Empty when its markers do not give the
	/// bytes back; then `utf8` stands.
	std::vector<pdf417::TextSegment> segments;
};

/// Asks the reader library for one symbol in the grey image; appends the result's four corners to `points`
/// for the caller to mark. Nothing when no reader succeeds.
/// With `releasePicture`, the 1-D readers read first and, when they found nothing, the grey image is then let go (a
/// 1-D text is checked on it afterwards), the 2-D readers reading
/// the black matrix made of it; the symbol returned is the one the library's order of readers gives.
std::optional<ReaderSymbol> RunReaderStage(const RGBLuminanceSource& source, DecodeSettings settings,
										   std::vector<MarkedPoint>& points, const ReaderChoices& choices = {},
										   std::function<void()> releasePicture = {});

/// The same with hints of the caller's own (the thorough stage's local-average reading).
std::optional<ReaderSymbol> ReadOneSymbol(const ZXing::ImageView& view, const ZXing::DecodeHints& hints,
										  std::vector<MarkedPoint>& points, std::function<void()> releasePicture = {});

/// Makes the outcome a success with the symbol's display text, format, add-on and sequence place.
void TakeReaderSymbol(const ReaderSymbol& symbol, TextMode mode, DecodeOutcome& outcome);

} // namespace vestrel
