#include "Pdf417Stage.h"

#include "GlobalHistogramBinarizer.h"

#include "pdf417/Pdf417Reader.h"

namespace vestrel {

namespace {

std::string CornersAndText(const pdf417::CPdf417Reader& reader, std::string text, std::vector<MarkedPoint>& points)
{
	// Corners are reported even when the symbol could not be read, so the user sees what was found.
	for (const auto& corner : reader.m_points)
		points.push_back({static_cast<float>(corner.x), static_cast<float>(corner.y)});
	return text;
}

} // namespace

std::string RunPdf417Stage(const ZXing::BitMatrix& blackMatrix, std::vector<MarkedPoint>& points)
{
	pdf417::CPdf417Reader reader;
	std::string text = reader.decode(blackMatrix);
	return CornersAndText(reader, std::move(text), points);
}

std::string RunPdf417Stage(const RGBLuminanceSource& source, DecodeBuffers& buffers, std::vector<MarkedPoint>& points)
{
	const std::size_t size = source.luminances().size();
	std::unique_ptr<unsigned char[]> image = buffers.TakeImage(size);
	try {
		GlobalHistogramBlackBytes(source, image.get(), pdf417::kImageBlack);
	} catch (...) {
		buffers.GiveBackImage(std::move(image));
		throw;
	}
	pdf417::CPdf417Reader reader;
	std::string text = reader.decode(std::move(image), source.width(), source.height());
	buffers.GiveBackImage(std::move(reader.m_data.m_pImage));
	return CornersAndText(reader, std::move(text), points);
}

} // namespace vestrel
