#pragma once
// The project's PDF417 test set (tools/make_pdf417_set.sh): its manifest and how one file is read.

#include "pdf417/Pdf417Reader.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pdf417_test {

/// One file of the set and what it must decode to.
struct SetEntry
{
	std::string group; ///< the class: upright, tilt, quarter, ...
	std::filesystem::path file;
	std::vector<vestrel::pdf417::TextSegment> segments;
};

/// The entries listed in DIR/manifest.tsv; empty when there is none.
std::vector<SetEntry> ReadManifest(const std::filesystem::path& dir);

/// What the own decoder gives for the file on the still procedure's first two attempts (×2 bilinear,
/// then as loaded), through the chain's own binarisation; empty when neither gives a text.
std::vector<vestrel::pdf417::TextSegment> ReadWithOwnDecoder(const std::filesystem::path& file);

/// Right, wrong (a text that is not the expected one) or nothing.
enum class Verdict { Right, Wrong, None };
Verdict Judge(const SetEntry& entry, const std::vector<vestrel::pdf417::TextSegment>& got);

} // namespace pdf417_test
