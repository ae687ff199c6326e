/*
 * Copies a kit picture into a Qt image, turning the bottom-up stored rows over on the way.
 * ToQImage picks one of two copiers by whether the picture has a palette, and both give back a
 * null image when Qt cannot create one. ToQImageWithMarks starts from that result and draws marks
 * only for a palette picture with points.
 */
#include "PictureImage.h"

#include "decode/MarkPoint.h"
#include "kit/PixelView.h"

#include <array>
#include <climits>
#include <cstring>

namespace vestrel {

namespace {

QImage FromBgr24(const kit::Picture& picture, int width, int height)
{
	QImage image(width, height, QImage::Format_BGR888);
	if (image.isNull())
		return image;
	// Pixel bytes only: Qt pads each scan line to four bytes, so 5 pixels fill 15 bytes of a
	// 16-byte line.
	const std::size_t rowBytes = std::size_t(width) * 3;
	for (int y = 0; y < height; ++y)
		std::memcpy(image.scanLine(y), picture.storedRow(uint32_t(height - 1 - y)), rowBytes);
	return image;
}

QImage FromPalette(const kit::Picture& picture, int width, int height)
{
	QImage image(width, height, QImage::Format_RGB32);
	if (image.isNull())
		return image;
	// Indices beyond the palette read as black, as the kit's own pixel access has it.
	std::array<QRgb, 256> colours{};
	colours.fill(qRgb(0, 0, 0));
	const auto& palette = picture.palette();
	for (std::size_t i = 0; i < palette.size() && i < colours.size(); ++i)
		colours[i] = qRgb(palette[i].red, palette[i].green, palette[i].blue);
	for (int y = 0; y < height; ++y) {
		auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
		// In a picture 4 rows high, the top row 0 reads stored row 3.
		const uint32_t stored = uint32_t(height - 1 - y);
		for (int x = 0; x < width; ++x)
			line[x] = colours[picture.index(uint32_t(x), stored)];
	}
	return image;
}

} // namespace

QImage ToQImage(const kit::Picture& picture)
{
	// Qt sizes are int, so a longer side is refused before the casts below.
	if (picture.empty() || picture.width() > uint32_t(INT_MAX) || picture.height() > uint32_t(INT_MAX))
		return {};
	const int width = int(picture.width());
	const int height = int(picture.height());
	return picture.hasPalette() ? FromPalette(picture, width, height) : FromBgr24(picture, width, height);
}

QImage ToQImageWithMarks(const kit::Picture& picture, const std::vector<MarkedPoint>& points)
{
	if (!picture.hasPalette() || points.empty())
		return ToQImage(picture);
	// Byte order B, G, R, as a 24-bit view reads it, so the chain's own marking draws the marks again.
	QImage image = ToQImage(picture).convertToFormat(QImage::Format_BGR888);
	if (image.isNull())
		return image;
	// The view points into the image's own buffer, so marking through it changes the image
	// returned.
	const kit::WritablePixelView seen{
		image.bits(), uint32_t(image.width()), uint32_t(image.height()), std::ptrdiff_t(image.bytesPerLine()), 24, {}};
	MarkPoints(seen, points);
	return image;
}

} // namespace vestrel
