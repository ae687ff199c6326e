/*
 * Opens a path only if it is a regular file and reads descriptors in steps of up to 1 MiB. Both
 * functions report failure as text, with an empty string for success. A refused file leaves no
 * descriptor open in the result.
 */
#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vestrel {

namespace {

// Why a file of this type is not read; empty for a regular file.
std::string NotAFile(mode_t mode)
{
	if (S_ISREG(mode))
		return {};
	if (S_ISDIR(mode))
		return "is a folder, not a picture file";
	if (S_ISFIFO(mode))
		return "is a FIFO or pipe, not a picture file (pipe pictures to standard input as -)";
	if (S_ISCHR(mode) || S_ISBLK(mode))
		return "is a device, not a picture file";
	if (S_ISSOCK(mode))
		return "is a socket, not a picture file";
	return "is not a regular file";
}

} // namespace

OpenedFile OpenRegularFile(const std::string& path)
{
	OpenedFile opened;
	struct stat info
	{
	};
	if (stat(path.c_str(), &info) != 0) {
		opened.error = std::strerror(errno);
		return opened;
	}
	if (opened.error = NotAFile(info.st_mode); !opened.error.empty())
		return opened;
	opened.file = FileDescriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
	if (!opened.file || fstat(opened.file.get(), &info) != 0) {
		// The error text is taken before the descriptor is dropped, since closing may change
		// errno.
		opened.error = std::strerror(errno);
		opened.file = {};
		return opened;
	}
	if (opened.error = NotAFile(info.st_mode); !opened.error.empty()) {
		opened.file = {};
		return opened;
	}
	opened.size = std::size_t(info.st_size);
	return opened;
}

std::string ReadUpTo(int fd, std::size_t upTo, std::vector<uint8_t>& bytes)
{
	constexpr std::size_t kStep = std::size_t{1} << 20;
	// Bytes already in the vector are kept and count towards upTo.
	std::size_t size = bytes.size();
	while (size < upTo) {
		if (size == bytes.size()) {
			// Past the capacity only when the input outgrows what was reserved for it.
			const std::size_t room = bytes.capacity() > size ? bytes.capacity() : size + kStep;
			// With 2.5 MiB reserved and an empty vector, full reads grow the size to 1, 2 and 2.5
			// MiB; only then does it pass the capacity, to 3.5 MiB, unless upTo is lower.
			bytes.resize(std::min({upTo, size + kStep, room}));
		}
		const ssize_t n = read(fd, bytes.data() + size, bytes.size() - size);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0) {
			// Cuts off the unread part, so what arrived before the error stays.
			bytes.resize(size);
			return std::strerror(errno);
		}
		if (n == 0)
			break;
		size += std::size_t(n);
	}
	bytes.resize(size);
	return {};
}

} // namespace vestrel
