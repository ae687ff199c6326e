/*
 * Reads a PDF417 symbol from a grey picture and turns the result into a decode outcome. The two
 * stage functions differ only in the binarisation they pass to one template, which borrows a
 * buffer, fills it, decodes it and hands the buffer back whether or not there was contrast.
 * Corners go straight to the caller's list, while text, macro block and refusal travel in the
 * reading that TakePdf417Reading later consumes.
 */
#include "Pdf417Stage.h"

#include "GlobalHistogramBinarizer.h"
#include "LocalAverageBinarizer.h"
#include "TextConversion.h"

#include <algorithm>

namespace vestrel {

namespace {

Pdf417Reading CornersAndSegments(pdf417::CPdf417Reader& reader, std::vector<MarkedPoint>& points)
{
	// Corners are reported even when the symbol could not be read, so the user sees what was found.
	for (const auto& corner : reader.m_points)
		points.push_back({static_cast<float>(corner.x), static_cast<float>(corner.y)});
	Pdf417Reading reading;
	reading.refused = reader.m_refused;
	reading.segments = std::move(reader.m_segments);
	reading.macro = std::move(reader.m_macro);
	return reading;
}

void Refuse(DecodeOutcome& outcome, std::string detail)
{
	outcome.failure = {FailureReason::SymbolNotVerified, std::move(detail)};
}

/// Our reader on the black image `binarise` writes into a buffer `buffers` lends and gets back; no contrast, no
/// reading.
template <typename Binarise>
Pdf417Reading ReadBinarised(int width, int height, DecodeBuffers& buffers, std::vector<MarkedPoint>& points,
							Binarise binarise)
{
	std::unique_ptr<unsigned char[]> image = buffers.TakeImage(std::size_t(width) * std::size_t(height));
	if (!binarise(image.get())) {
		buffers.GiveBackImage(std::move(image));
		Pdf417Reading flat;
		flat.contrast = false;
		return flat;
	}
	pdf417::CPdf417Reader reader;
	// The reader owns the buffer from here on, so it must be taken back before the reader is
	// destroyed, or it could not be lent again.
	reader.decode(std::move(image), width, height);
	buffers.GiveBackImage(reader.TakeImage());
	return CornersAndSegments(reader, points);
}

} // namespace

Pdf417Reading RunPdf417Stage(const RGBLuminanceSource& source, DecodeBuffers& buffers, std::vector<MarkedPoint>& points)
{
	return ReadBinarised(source.width(), source.height(), buffers, points, [&](unsigned char* image) {
		return GlobalHistogramBlackBytes(source, image, pdf417::kImageBlack);
	});
}

Pdf417Reading RunPdf417StageLocal(GrayImage grey, DecodeBuffers& buffers, std::vector<MarkedPoint>& points)
{
	return ReadBinarised(int(grey.width), int(grey.height), buffers, points, [&](unsigned char* image) {
		return LocalAverageBlackBytes(grey, image, pdf417::kImageBlack);
	});
}

bool TakePdf417Reading(Pdf417Reading& reading, TextMode mode, DecodeOutcome& outcome)
{
	const bool any = std::any_of(reading.segments.begin(), reading.segments.end(),
								 [](const pdf417::TextSegment& segment) { return !segment.bytes.empty(); });
	if (!any) {
		// Without text the outcome changes only for a refused symbol; otherwise whatever failure
		// it already held stays.
		if (reading.refused)
			Refuse(outcome, "PDF417 error correction failed");
		return false;
	}
	SequencePart part;
	if (reading.macro) {
		const pdf417::MacroBlock& macro = *reading.macro;
		if (macro.segmentIndex < 0) {
			Refuse(outcome, "PDF417 macro block unreadable");
			return false;
		}
		// The last segment says how many there are when no segment states the count.
		const int count = macro.segmentCount > 0 ? macro.segmentCount : macro.last ? macro.segmentIndex + 1 : 0;
		// With no stated count, a last segment of index 4 gives a count of 5, and an earlier
		// segment gives 0, meaning unknown.
		part = {macro.segmentIndex, count, macro.fileId};
	}
	// Clears any refusal an earlier attempt left in the same outcome.
	outcome.failure = {};
	outcome.format = "PDF417";
	outcome.text = SegmentsToWholeText(reading.segments, mode);
	outcome.bytes.clear();
	for (const pdf417::TextSegment& segment : reading.segments)
		outcome.bytes += segment.bytes;
	outcome.part = std::move(part);
	return true;
}

} // namespace vestrel
