#include "BmpReader.h"

#include "bmp/BmpLayout.h"
#include "bmp/Decoders.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

// No bitmap the kit can hold needs a larger file: the pixel limit plus room for headers and palette.
constexpr std::size_t kMaxFileBytes = kMaxPixelBytes + (std::size_t{1} << 20);

/// Closes the descriptor when the read ends, however it ends.
struct FileDescriptor
{
	int fd = -1;
	explicit FileDescriptor(int value) : fd(value) {}
	FileDescriptor(const FileDescriptor&) = delete;
	FileDescriptor& operator=(const FileDescriptor&) = delete;
	~FileDescriptor()
	{
		if (fd >= 0)
			close(fd);
	}
};

/// The file's bytes, read whole without first clearing the buffer.
struct FileBytes
{
	std::unique_ptr<uint8_t[]> data;
	std::size_t size = 0;
};

/// The whole file, or nothing when it cannot be read or is larger than any usable bitmap.
/// Only regular files are read: a FIFO or terminal chosen by mistake must not block the caller
/// (hence the non-blocking open). A file that grows meanwhile is read up to its size at open.
bool ReadWholeFile(const std::filesystem::path& path, FileBytes& bytes)
{
	const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
	if (file.fd < 0)
		return false;
	struct stat info {};
	if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || std::size_t(info.st_size) > kMaxFileBytes)
		return false;
	const std::size_t size = std::size_t(info.st_size);
	bytes.data = std::make_unique_for_overwrite<uint8_t[]>(size);
	while (bytes.size < size) {
		const ssize_t n = read(file.fd, bytes.data.get() + bytes.size, size - bytes.size);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			return false;
		if (n == 0)
			break;
		bytes.size += std::size_t(n);
	}
	return true;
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
		case Encoding::Indexed: return DecodeIndexed(*layout, file);
		case Encoding::Rle8:
		case Encoding::Rle4: return DecodeRle(*layout, file);
		case Encoding::Masked: return DecodeMasked(*layout, file);
		case Encoding::Bgr24: return DecodeBgr24(*layout, file);
		case Encoding::Bgra32: return DecodeBgra32(*layout, file);
		}
	} catch (const std::bad_alloc&) {
	}
	return {};
}

Picture LoadBmp(const std::filesystem::path& path)
{
	FileBytes bytes;
	try {
		if (!ReadWholeFile(path, bytes))
			return {};
	} catch (const std::bad_alloc&) {
		return {};
	}
	return LoadBmp(std::span<const uint8_t>(bytes.data.get(), bytes.size));
}

} // namespace kit
