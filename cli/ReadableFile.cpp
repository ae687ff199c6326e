#include "ReadableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vestrel::cli {

std::string UnreadableReason(const std::string& path)
{
	const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return std::strerror(errno);
	struct stat info{};
	int error = fstat(fd, &info) != 0 ? errno : 0;
	// A folder opens fine but cannot be read as a file.
	if (error == 0 && S_ISDIR(info.st_mode))
		error = EISDIR;
	close(fd);
	return error ? std::strerror(error) : std::string();
}

} // namespace vestrel::cli
