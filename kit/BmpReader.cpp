#include "BmpReader.h"

#include "bmp/BmpLayout.h"
#include "bmp/Decoders.h"

#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

// No bitmap the kit can hold needs a larger file: the pixel limit plus room for headers and palette.
constexpr std::size_t kMaxFileBytes = kMaxPixelBytes + (std::size_t{1} << 20);

/// The file's bytes, read whole without first clearing the buffer.
struct FileBytes
{
	std::unique_ptr<uint8_t[]> data;
	std::size_t size = 0;
};

// Files up to this size are read whole; larger ones have their headers read first, so that plain rows can go
// straight into the picture.
constexpr std::size_t kHeadBytes = std::size_t{64} << 10;

/// Reads up to `size` bytes at `offset`; the count read, short only at the end of the file, or -1 on an error.
ssize_t ReadAt(int fd, uint8_t* data, std::size_t size, std::size_t offset)
{
	std::size_t done = 0;
	while (done < size) {
		const ssize_t n = pread(fd, data + done, size - done, off_t(offset + done));
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			return -1;
		if (n == 0)
			break;
		done += std::size_t(n);
	}
	return ssize_t(done);
}

/// The whole file, or nothing when it cannot be read. A file that grows meanwhile is read up to its size at open.
bool ReadWholeFile(int fd, std::size_t size, FileBytes& bytes)
{
	bytes.data = std::make_unique_for_overwrite<uint8_t[]>(size);
	const ssize_t n = ReadAt(fd, bytes.data.get(), size, 0);
	if (n < 0)
		return false;
	bytes.size = std::size_t(n);
	return true;
}

/// Whether the first bytes of a large file are a bitmap's headers for a size the kit can hold: a file that is no
/// bitmap, or one too large, is refused before the rest of it is read.
bool HeadersAllowReading(int fd, std::size_t size)
{
	uint8_t head[kHeadBytes];
	const ssize_t n = ReadAt(fd, head, sizeof head, 0);
	if (n <= 0)
		return false;
	const std::optional<bmp::Layout> layout = bmp::ParseLayout({head, std::size_t(n)}, size);
	return layout && uint64_t{layout->width} * layout->height <= kMaxPixels;
}

/// Uncompressed 24-bit and palette rows are stored as the file holds them, so they are read straight into the
/// picture. Nothing when the file cannot serve that way (the whole file is then read and decoded).
std::optional<Picture> ReadPlainRows(int fd, std::size_t size)
{
	uint8_t head[kHeadBytes];
	const ssize_t n = ReadAt(fd, head, sizeof head, 0);
	if (n <= 0)
		return std::nullopt;
	const std::optional<bmp::Layout> layout = bmp::ParseLayout({head, std::size_t(n)}, size);
	if (!layout || (layout->encoding != bmp::Encoding::Bgr24 && layout->encoding != bmp::Encoding::Indexed))
		return std::nullopt;
	const bmp::Layout& l = *layout;
	// As the decoders of a file in memory would find them: rows that do not fit, or a refused size, give no picture.
	if (!bmp::RowsFit(size, l.pixelOffset, l.width, l.height, l.bitCount))
		return Picture();
	Picture picture = l.encoding == bmp::Encoding::Bgr24
						  ? Picture::CreateForOverwrite(l.width, l.height)
						  : Picture::CreatePalette(l.width, l.height, l.bitCount, l.palette);
	if (picture.empty())
		return Picture();
	const std::size_t stride = picture.stride(); // the file's row length too
	if (!l.topDown) {
		const std::size_t bytes = std::min(stride * l.height, size - l.pixelOffset);
		if (ReadAt(fd, picture.bits(), bytes, l.pixelOffset) != ssize_t(bytes))
			return std::nullopt;
		return picture;
	}
	const std::size_t used = (std::size_t{l.width} * unsigned(l.bitCount) + 7) / 8;
	for (uint32_t r = 0; r < l.height; ++r)
		if (ReadAt(fd, picture.storedRow(bmp::StoredRowFor(l, r)), used, l.pixelOffset + r * stride) != ssize_t(used))
			return std::nullopt;
	return picture;
}

} // namespace

Picture LoadBmp(std::span<const uint8_t> file)
{
	using namespace bmp;
	try {
		const std::optional<Layout> layout = ParseLayout(file);
		if (!layout)
			return {};
		switch (layout->encoding) {
		case Encoding::Indexed:
			return DecodeIndexed(*layout, file);
		case Encoding::Rle8:
		case Encoding::Rle4:
			return DecodeRle(*layout, file);
		case Encoding::Masked:
			return DecodeMasked(*layout, file);
		case Encoding::Bgr24:
			return DecodeBgr24(*layout, file);
		case Encoding::Bgra32:
			return DecodeBgra32(*layout, file);
		}
	} catch (const std::bad_alloc&) {
	}
	return {};
}

// Only regular files are read: a FIFO or terminal chosen by mistake must not block the caller (hence the
// non-blocking open).
Picture LoadBmp(const std::filesystem::path& path)
{
	const vestrel::FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
	if (!file)
		return {};
	struct stat info
	{
	};
	if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || std::size_t(info.st_size) > kMaxFileBytes)
		return {};
	const std::size_t size = std::size_t(info.st_size);
	FileBytes bytes;
	try {
		if (size > kHeadBytes) {
			if (!HeadersAllowReading(file.get(), size))
				return {};
			if (std::optional<Picture> picture = ReadPlainRows(file.get(), size))
				return std::move(*picture);
		}
		if (!ReadWholeFile(file.get(), size, bytes))
			return {};
	} catch (const std::bad_alloc&) {
		return {};
	}
	return LoadBmp(std::span<const uint8_t>(bytes.data.get(), bytes.size));
}

} // namespace kit
