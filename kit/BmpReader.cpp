#include "BmpReader.h"

#include "bmp/BmpLayout.h"
#include "bmp/Decoders.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kit {

namespace {

// No bitmap the kit can hold needs a larger file: the pixel limit plus room for headers and palette.
constexpr std::size_t kMaxFileBytes = kMaxPixelBytes + (std::size_t{1} << 20);
constexpr std::size_t kChunk = std::size_t{1} << 16;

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

/// The whole file, or nothing when it cannot be read or is larger than any usable bitmap.
/// Only regular files are read: a FIFO or terminal chosen by mistake must not block the caller
/// (hence the non-blocking open). The size from stat is only a hint; the read enforces the bound.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
	const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
	if (file.fd < 0)
		return false;
	struct stat info {};
	if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || std::size_t(info.st_size) > kMaxFileBytes)
		return false;
	bytes.reserve(std::size_t(info.st_size) + kChunk);
	for (;;) {
		const std::size_t used = bytes.size();
		if (used > kMaxFileBytes)
			return false;
		bytes.resize(used + kChunk);
		const ssize_t n = read(file.fd, bytes.data() + used, kChunk);
		if (n < 0 && errno == EINTR) {
			bytes.resize(used);
			continue;
		}
		if (n <= 0) {
			bytes.resize(used);
			return n == 0;
		}
		bytes.resize(used + std::size_t(n));
	}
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
	std::vector<uint8_t> bytes;
	try {
		if (!ReadWholeFile(path, bytes))
			return {};
	} catch (const std::bad_alloc&) {
		return {};
	}
	return LoadBmp(std::span<const uint8_t>(bytes));
}

} // namespace kit
