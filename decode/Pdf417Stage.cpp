#include "Pdf417Stage.h"

#include "GlobalHistogramBinarizer.h"
#include "LocalAverageBinarizer.h"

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
	return reading;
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

} // namespace vestrel
