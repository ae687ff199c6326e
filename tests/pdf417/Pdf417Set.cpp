/*
 * Reads a set of PDF417 pictures with their expected contents, decodes a picture with the
 * project's own reader, and grades the result. ReadManifest supplies the entries,
 * ReadWithOwnDecoder turns one file into text segments, and Judge compares those with the entry.
 */
#include "Pdf417Set.h"

#include "decode/GlobalHistogramBinarizer.h"
#include "decode/RGBLuminanceSource.h"
#include "kit/BmpReader.h"
#include "kit/Resample.h"

#include <fstream>
#include <sstream>

namespace pdf417_test {

namespace {

// Two digits make one byte, so "4142" gives "AB"; an odd last digit is ignored.
std::string FromHex(const std::string& hex)
{
	std::string bytes;
	for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
		bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
	return bytes;
}

// Parses "eci:hex" parts separated by semicolons: "26:4142;3:43" gives segment 26 with "AB" and
// segment 3 with "C". A part without a colon is skipped.
std::vector<vestrel::pdf417::TextSegment> ParseSegments(const std::string& field)
{
	std::vector<vestrel::pdf417::TextSegment> segments;
	std::istringstream parts(field);
	for (std::string part; std::getline(parts, part, ';');) {
		const std::size_t colon = part.find(':');
		if (colon == std::string::npos)
			continue;
		segments.push_back({std::stoi(part.substr(0, colon)), FromHex(part.substr(colon + 1))});
	}
	return segments;
}

} // namespace

std::vector<SetEntry> ReadManifest(const std::filesystem::path& dir)
{
	std::vector<SetEntry> entries;
	std::ifstream manifest(dir / "manifest.tsv");
	for (std::string line; std::getline(manifest, line);) {
		std::istringstream fields(line);
		std::string group, file, segments;
		// A line with fewer than three fields, or with an empty last one, is dropped.
		if (std::getline(fields, group, '\t') && std::getline(fields, file, '\t') && std::getline(fields, segments))
			entries.push_back({group, dir / file, ParseSegments(segments)});
	}
	return entries;
}

std::vector<vestrel::pdf417::TextSegment> ReadWithOwnDecoder(const std::filesystem::path& file)
{
	for (const bool doubled : {true, false}) {
		// Loaded again for each attempt, because flipping and resampling change the picture. The
		// doubled size is tried first, then the original.
		vestrel::kit::Picture picture = vestrel::kit::LoadBmp(file);
		if (picture.empty())
			return {};
		picture.Flip();
		if (doubled && !vestrel::kit::Resample(picture, 2 * picture.width(), 2 * picture.height(),
											   vestrel::kit::ResampleMode::Bilinear))
			continue;
		try {
			const vestrel::RGBLuminanceSource source(picture);
			vestrel::pdf417::CPdf417Reader reader;
			if (!reader.decode(vestrel::GlobalHistogramBlackMatrix(source)).empty())
				return reader.m_segments;
		} catch (const std::exception&) { // too little contrast: no attempt
		}
	}
	return {};
}

Verdict Judge(const SetEntry& entry, const std::vector<vestrel::pdf417::TextSegment>& got)
{
	// This test comes first, so an empty result counts as None even when the entry expects no
	// segments.
	if (got.empty())
		return Verdict::None;
	if (got.size() != entry.segments.size())
		return Verdict::Wrong;
	for (std::size_t i = 0; i < got.size(); ++i)
		if (got[i].eci != entry.segments[i].eci || got[i].bytes != entry.segments[i].bytes)
			return Verdict::Wrong;
	return Verdict::Right;
}

} // namespace pdf417_test
