#include "PictureInput.h"

#include "kit/formats/PictureFile.h"
#include "platform/FileDescriptor.h"
#include "res/Strings.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
	// Non-blocking, and looked at before reading: a FIFO or device must not hold the window.
	const FileDescriptor file(open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
	struct stat info
	{
	};
	if (!file || fstat(file.get(), &info) != 0)
		return Refused(FailureReason::FileUnreadable, std::strerror(errno));
	if (!S_ISREG(info.st_mode))
		return Refused(FailureReason::FileUnreadable, "not a regular file");
	if (std::size_t(info.st_size) > kit::kMaxPictureFileBytes)
		return Refused(FailureReason::PictureTooLarge, "file too large");
	std::vector<uint8_t> bytes;
	try {
		bytes.resize(std::size_t(info.st_size));
	} catch (const std::bad_alloc&) {
		return Refused(FailureReason::PictureTooLarge, "not enough memory");
	}
	std::size_t size = 0;
	while (size < bytes.size()) {
		const ssize_t n = read(file.get(), bytes.data() + size, bytes.size() - size);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			return Refused(FailureReason::FileUnreadable, std::strerror(errno));
		if (n == 0)
			break;
		size += std::size_t(n);
	}
	bytes.resize(size);
	return Load(bytes);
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
