#include "InputFile.h"

#include "kit/formats/PictureFile.h"
#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vestrel {

namespace {

Failure TooLarge()
{
	return {FailureReason::PictureTooLarge,
			"file too large (the limit is " + std::to_string(kit::kMaxPictureFileBytes >> 20) + " MiB)"};
}

Failure Unreadable(std::string message)
{
	return {FailureReason::FileUnreadable, std::move(message)};
}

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

/// Appends what the descriptor gives until its end, or until `bytes` holds `upTo` bytes. Within the capacity the
/// caller reserved the size follows what arrives a step at a time: memory is only taken for bytes read, and nothing
/// is copied to a larger buffer, which would double the peak.
std::string ReadUpTo(int fd, std::size_t upTo, std::vector<uint8_t>& bytes)
{
	constexpr std::size_t kStep = std::size_t{1} << 20;
	std::size_t size = bytes.size();
	while (size < upTo) {
		if (size == bytes.size()) {
			// Past the capacity only when the input outgrows what was reserved for it.
			const std::size_t room = bytes.capacity() > size ? bytes.capacity() : size + kStep;
			bytes.resize(std::min({upTo, size + kStep, room}));
		}
		const ssize_t n = read(fd, bytes.data() + size, bytes.size() - size);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0) {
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

/// Reads on until the end, or until more than `limit` bytes arrived.
Failure ReadAll(int fd, std::size_t limit, std::vector<uint8_t>& bytes)
{
	if (std::string error = ReadUpTo(fd, limit + 1, bytes); !error.empty())
		return Unreadable(std::move(error));
	return bytes.size() > limit ? TooLarge() : Failure{};
}

InputBytes ReadStandardInput(const BeforeTheRest& beforeTheRest)
{
	InputBytes input;
	if (isatty(STDIN_FILENO)) {
		input.failure = Unreadable("standard input is a terminal; redirect a picture into it");
		return input;
	}
	// Address space for the largest file the limit allows, and a byte to find the end; memory as bytes arrive.
	input.bytes.reserve(kit::kMaxPictureFileBytes + 1);
	// The head and a byte beyond it, which tells whether more follows: as with a named file, a start that shows no
	// picture leaves the rest unread, and the writer finds the pipe closed.
	if (std::string error = ReadUpTo(STDIN_FILENO, kit::kHeadBytes + 1, input.bytes); !error.empty()) {
		input.failure = Unreadable(std::move(error));
		return input;
	}
	const std::span<const uint8_t> head(input.bytes.data(), std::min(input.bytes.size(), kit::kHeadBytes));
	if (input.bytes.size() > kit::kHeadBytes)
		if (const kit::LoadedPicture refused = kit::CheckHead(head, kit::kMaxPictureFileBytes); refused.error) {
			input.failure = FailureOf(refused.error);
			input.bytes = {};
			return input;
		}
	if (beforeTheRest)
		beforeTheRest(kit::FileHead{head, kit::kMaxPictureFileBytes});
	input.failure = ReadAll(STDIN_FILENO, kit::kMaxPictureFileBytes, input.bytes);
	return input;
}

InputBytes ReadNamedInput(const std::string& path, const BeforeTheRest& beforeTheRest)
{
	InputBytes input;
	struct stat info
	{
	};
	// Looked at before opening: opening some devices already does something.
	if (stat(path.c_str(), &info) != 0) {
		input.failure = Unreadable(std::strerror(errno));
		return input;
	}
	if (std::string refused = NotAFile(info.st_mode); !refused.empty()) {
		input.failure = Unreadable(std::move(refused));
		return input;
	}
	// Non-blocking: if a FIFO took the file's place meanwhile, opening it must not wait for a writer.
	const vestrel::FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
	if (!file) {
		input.failure = Unreadable(std::strerror(errno));
		return input;
	}
	if (fstat(file.get(), &info) != 0) {
		input.failure = Unreadable(std::strerror(errno));
		return input;
	}
	if (std::string refused = NotAFile(info.st_mode); !refused.empty()) {
		input.failure = Unreadable(std::move(refused));
		return input;
	}
	if (std::size_t(info.st_size) > kit::kMaxPictureFileBytes) {
		input.failure = TooLarge();
		return input;
	}
	// One byte more than the size: the read that finds the end needs room to try.
	input.bytes.reserve(std::size_t(info.st_size) + 1);
	// The start may already show that the file is no picture, or too large a bitmap: the rest is then not read.
	if (std::string error = ReadUpTo(file.get(), kit::kHeadBytes, input.bytes); !error.empty()) {
		input.failure = Unreadable(std::move(error));
		return input;
	}
	if (const kit::LoadedPicture refused = kit::CheckHead(input.bytes, std::size_t(info.st_size)); refused.error) {
		input.failure = FailureOf(refused.error);
		input.bytes = {};
		return input;
	}
	if (beforeTheRest) {
		kit::FileHead head{input.bytes, std::size_t(info.st_size)};
		// Read apart, where the file's end may hold it; a directory that cannot be read only leaves the size unknown.
		std::vector<uint8_t> directory;
		if (const std::optional<uint64_t> offset = kit::DirectoryOffset(input.bytes);
			offset && *offset < head.fileSize) {
			directory.resize(std::min<uint64_t>(kit::kHeadBytes, head.fileSize - *offset));
			const ssize_t n = pread(file.get(), directory.data(), directory.size(), off_t(*offset));
			directory.resize(n > 0 ? std::size_t(n) : 0);
			head.directory = directory;
			head.directoryOffset = *offset;
		}
		beforeTheRest(head);
	}
	input.failure = ReadAll(file.get(), kit::kMaxPictureFileBytes, input.bytes);
	return input;
}

} // namespace

InputBytes ReadInput(const std::string& path, const BeforeTheRest& beforeTheRest)
{
	return path == "-" ? ReadStandardInput(beforeTheRest) : ReadNamedInput(path, beforeTheRest);
}

} // namespace vestrel
