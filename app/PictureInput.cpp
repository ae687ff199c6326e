/*
 * Flattens a Qt image onto white and writes it as BMP bytes in memory, and maps a failure reason
 * to its status text.
 */
#include "PictureInput.h"

#include "res/Strings.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace vestrel {

std::optional<QByteArray> BitmapOf(const QImage& image)
{
	if (image.isNull())
		return QByteArray();
	// Pixel for pixel, whatever the screen's scale said of the picture.
	QImage source = image;
	// At a ratio of 2, a source 200 pixels wide would be drawn only 100 wide.
	source.setDevicePixelRatio(1);
	QImage opaque(source.size(), QImage::Format_RGB32);
	opaque.fill(Qt::white);
	{
		// The painter's scope ends its work before the image is saved.
		QPainter painter(&opaque);
		painter.drawImage(0, 0, source);
	}
	QByteArray bitmap;
	QBuffer buffer(&bitmap);
	buffer.open(QIODevice::WriteOnly);
	if (!opaque.save(&buffer, "BMP"))
		return std::nullopt;
	return bitmap;
}

std::u16string_view ReasonStatus(FailureReason reason)
{
	switch (reason) {
	case FailureReason::FileUnreadable:
		return res::kStatusFileUnreadable;
	case FailureReason::PictureTooLarge:
		return res::kStatusPictureTooLarge;
	case FailureReason::NotAPicture:
		return res::kStatusNotAPicture;
	default:
		return res::kStatusNothingFound;
	}
}

} // namespace vestrel
