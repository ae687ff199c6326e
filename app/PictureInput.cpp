#include "PictureInput.h"

#include "kit/formats/PictureFile.h"
#include "res/Strings.h"
#include "search/InputFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <new>

namespace vestrel {

namespace {

PictureInput Refused(FailureReason reason, std::string detail)
{
	PictureInput input;
	input.reason = reason;
	input.detail = std::move(detail);
	return input;
}

PictureInput Load(std::span<const uint8_t> bytes)
{
	kit::LoadedPicture loaded = kit::LoadPicture(bytes);
	if (const Failure refused = FailureOf(loaded.error))
		return Refused(refused.reason, refused.detail);
	PictureInput input;
	input.picture = std::move(loaded.picture);
	return input;
}

} // namespace

PictureInput ReadPictureFile(const QString& path)
{
	// As vestrel-cli reads a file: looked at before opening, never waiting on a FIFO or device. "-" is a file here.
	const std::string name = QFile::encodeName(path).toStdString();
	InputBytes input;
	try {
		input = ReadInput(name == "-" ? "./-" : name);
	} catch (const std::bad_alloc&) {
		return Refused(FailureReason::PictureTooLarge, "not enough memory");
	}
	if (input.failure)
		return Refused(input.failure.reason, input.failure.detail);
	return Load(input.bytes);
}

PictureInput PictureFromImage(const QImage& image)
{
	if (image.isNull())
		return Refused(FailureReason::NotAPicture, "no picture");
	// Pixel for pixel, whatever the screen's scale said of the picture.
	QImage source = image;
	source.setDevicePixelRatio(1);
	QImage opaque(source.size(), QImage::Format_RGB32);
	opaque.fill(Qt::white);
	{
		QPainter painter(&opaque);
		painter.drawImage(0, 0, source);
	}
	QByteArray bitmap;
	QBuffer buffer(&bitmap);
	buffer.open(QIODevice::WriteOnly);
	if (!opaque.save(&buffer, "BMP"))
		return Refused(FailureReason::PictureTooLarge, "not enough memory");
	return Load(std::span(reinterpret_cast<const uint8_t*>(bitmap.constData()), std::size_t(bitmap.size())));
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
