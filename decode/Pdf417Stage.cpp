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

} // namespace

Pdf417Reading RunPdf417Stage(const ZXing::BitMatrix& blackMatrix, std::vector<MarkedPoint>& points)
{
	pdf417::CPdf417Reader reader;
	reader.decode(blackMatrix);
	return CornersAndSegments(reader, points);
}

Pdf417Reading RunPdf417Stage(const RGBLuminanceSource& source, DecodeBuffers& buffers, std::vector<MarkedPoint>& points)
{
	const std::size_t size = source.luminances().size();
	std::unique_ptr<unsigned char[]> image = buffers.TakeImage(size);
	if (!GlobalHistogramBlackBytes(source, image.get(), pdf417::kImageBlack)) {
		buffers.GiveBackImage(std::move(image));
		Pdf417Reading flat;
		flat.contrast = false;
		return flat;
	}
	pdf417::CPdf417Reader reader;
	reader.decode(std::move(image), source.width(), source.height());
	buffers.GiveBackImage(reader.TakeImage());
	return CornersAndSegments(reader, points);
}

Pdf417Reading RunPdf417StageLocal(GrayImage grey, DecodeBuffers& buffers, std::vector<MarkedPoint>& points)
{
	std::unique_ptr<unsigned char[]> image = buffers.TakeImage(std::size_t{grey.width} * grey.height);
	if (!LocalAverageBlackBytes(grey, image.get(), pdf417::kImageBlack)) {
		buffers.GiveBackImage(std::move(image));
		Pdf417Reading flat;
		flat.contrast = false;
		return flat;
	}
	pdf417::CPdf417Reader reader;
	reader.decode(std::move(image), int(grey.width), int(grey.height));
	buffers.GiveBackImage(std::move(reader.m_data.m_pImage));
	return CornersAndSegments(reader, points);
}

} // namespace vestrel
