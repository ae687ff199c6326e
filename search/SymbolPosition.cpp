#include "SymbolPosition.h"

#include "StopPattern.h"

#include "decode/BarsHeight.h"

#include <array>
#include <cmath>
#include <optional>

namespace vestrel {

namespace {

/// To the nearest whole pixel; half-way, toward the symbol's middle: such a point comes from a resampled pixel that
/// blends the symbol's last pixel with the one beyond it.
float Whole(double value, double middle)
{
	const double below = std::floor(value);
	if (value - below != 0.5)
		return float(std::round(value));
	return float(middle < value ? below : below + 1);
}

/// The 1-D symbologies, whose points are the line that read them.
bool IsLinear(std::string_view format)
{
	static constexpr std::array<std::string_view, 9> kLinear{"EAN-8",  "EAN-13",  "UPC-A", "UPC-E",  "Code39",
															 "Code93", "Code128", "ITF",   "Codabar"};
	for (std::string_view name : kLinear)
		if (format == name)
			return true;
	return format.starts_with("DataBar");
}

/// Each coordinate to a whole pixel.
std::vector<MarkedPoint> WholePixels(const std::vector<std::array<double, 2>>& exact)
{
	double middleX = 0, middleY = 0;
	for (const auto& [x, y] : exact) {
		middleX += x / double(exact.size());
		middleY += y / double(exact.size());
	}
	std::vector<MarkedPoint> points;
	for (const auto& [x, y] : exact)
		points.push_back({Whole(x, middleX), Whole(y, middleY)});
	return points;
}

} // namespace

bool PointsOnPixelEdges(std::string_view format)
{
	return format == "QRCode" || format == "MicroQRCode" || format == "DataMatrix" || format == "Aztec" ||
		   format == "MaxiCode";
}

std::vector<MarkedPoint> PointsInLoaded(const StillResult& result)
{
	const bool edges = PointsOnPixelEdges(result.outcome.format);
	const ImageSampling& s = result.sampling;
	std::vector<std::array<double, 2>> exact;
	for (const MarkedPoint& p : result.imagePoints)
		exact.push_back(edges ? std::array{s.x.EdgeAt(p.x), s.y.EdgeAt(p.y)}
							  : std::array{s.x.IndexAt(p.x), s.y.IndexAt(p.y)});
	return WholePixels(exact);
}

void GrowToWholeSymbol(std::vector<MarkedPoint>& points, std::string_view format, GrayImage grey)
{
	if (points.size() != 4 || !grey.data)
		return;
	std::optional<std::array<Step, 4>> grown;
	if (IsLinear(format))
		grown = BarsHeight(points, grey);
	else if (format == "PDF417")
		grown = ToStopPatternEnd(points, grey);
	if (!grown)
		return;
	std::vector<std::array<double, 2>> exact;
	for (const Step& corner : *grown)
		exact.push_back({corner.x, corner.y});
	points = WholePixels(exact);
}

} // namespace vestrel
