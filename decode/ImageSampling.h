#pragma once
// Which pixels of the loaded picture an attempt's image shows, so that its points can be put back exactly.

#include <cstdint>

namespace vestrel {

/// Along one axis: the image's pixel i shows the loaded picture's pixel scale × i + offset (pixel indexes, a pixel's
/// centre being its index). A resampling that scales rows stored bottom-up shifts the rows seen from the top.
struct AxisSampling
{
	double scale = 1;
	double offset = 0;

	/// The loaded picture's pixel index that the image's pixel index `i` shows.
	double IndexAt(double i) const { return scale * i + offset; }
	/// The same for a point on the pixel grid's edges (pixel i spans i .. i + 1).
	double EdgeAt(double e) const { return IndexAt(e - 0.5) + 0.5; }
};

/// Both axes of one attempt's image.
struct ImageSampling
{
	AxisSampling x;
	AxisSampling y;
};

/// An image made from one that `inner` samples, sampling it as `outer` does.
inline ImageSampling Composed(const ImageSampling& inner, const ImageSampling& outer)
{
	auto compose = [](AxisSampling a, AxisSampling b) { return AxisSampling{a.scale * b.scale, a.IndexAt(b.offset)}; };
	return {compose(inner.x, outer.x), compose(inner.y, outer.y)};
}

} // namespace vestrel
