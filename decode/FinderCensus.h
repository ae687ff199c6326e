#pragma once
// What the reader library's QR Code detector would pay for a picture. It weighs every three finder-pattern
// candidates of like size against each other, and compares each new candidate with all found before: a picture
// tiled with finder-like squares costs it the cube of their number (a 1.5 KB picture of 500 × 500 pixels, half
// a minute). A cheap count of the candidates beforehand decides whether the detector may look.

#include "BlackMatrix.h"
#include "GrayImage.h"

#include <ZXing/BitMatrix.h>

#include <cstddef>
#include <cstdint>

namespace vestrel {

/// How the picture is made black and white for the count: as the reader library's binariser will make it.
using CensusBinarisation = Binarisation;

/// The finder-pattern candidates of a picture, and the work they make for the detector.
struct FinderCensus
{
	std::size_t candidates = 0; ///< counted, up to the limit
	bool overLimit = false;     ///< the count stopped at the limit: more are there
	/// Triples of candidates the detector weighs: for each, the pairs of larger ones up to twice its size.
	uint64_t triples = 0;
	/// Row hits of the pattern, the vertical check passed or not: the detector compares each with every
	/// candidate found before it.
	uint64_t rowHits = 0;

	/// The detector's work in triples: a comparison of a hit with a candidate costs about a thirtieth of one
	/// (a square root against the triple's three distances, two square roots, a cosine and its sorting).
	uint64_t Work() const { return triples + rowHits * candidates / 30; }
};

/// Counts the squares a QR Code detector takes for finder patterns: dark, light, dark three, light, dark in the
/// proportions 1:1:3:1:1 along every third row, as the detector scans, and again down the column through its
/// middle. A candidate inside one already counted is the same one. Stops once more than `limit` are found, so that
/// the count costs one pass over a third of the rows whatever the picture holds.
FinderCensus CountFinderCandidates(GrayImage grey, CensusBinarisation binarisation, std::size_t limit);

/// The same on the black matrix the readers will be given (MakeBlackMatrix).
FinderCensus CountFinderCandidates(const ZXing::BitMatrix& matrix, std::size_t limit);

/// Most candidates the detector is given, and most triples it may weigh: measured on fields of finder patterns
/// (tools/finder_tiles.py), a triple costs it about 90 ns of processor time, so this is a tenth of a second for
/// one reading, of which a picture takes a dozen. A picture of 20 QR Codes has 60 candidates, 36,000 triples.
inline constexpr std::size_t kMostFinderCandidates = 600;
inline constexpr uint64_t kMostFinderTriples = 1'000'000;

/// Whether the reader library's QR Code detector may search this picture in bounded time: not over the limit of
/// candidates, and its Work() within kMostFinderTriples.
bool QrSearchAffordable(GrayImage grey, CensusBinarisation binarisation);

/// The same on the black matrix the readers will be given; a picture without one (no contrast) costs nothing.
bool QrSearchAffordable(const ZXing::BitMatrix* matrix);

} // namespace vestrel
