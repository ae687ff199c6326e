#include "InputFile.h"

#include "kit/formats/PictureFile.h"
#include "platform/HugePages.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vestrel {

namespace {

kit::InputFailure Unreadable(std::string message)
{
	return {kit::InputReason::FileUnreadable, std::move(message)};
}

/// The most bytes the verdict lets an input hold.
std::size_t MostBytes(const HeadVerdict& verdict)
{
	return std::min(verdict.mostBytes, kit::kMaxPictureFileBytes);
}

/// The failure the verdict gives an input of `size` bytes; none when it may be read.
kit::InputFailure Refusal(const HeadVerdict& verdict, std::size_t size)
{
	if (verdict.refusal || size <= MostBytes(verdict))
		return verdict.refusal;
	return verdict.beyond ? verdict.beyond : FileTooLarge();
}

/// Reads on until the end, or until more than the verdict lets the input hold arrived.
kit::InputFailure ReadAll(int fd, const HeadVerdict& verdict, std::vector<uint8_t>& bytes)
{
	if (std::string error = ReadUpTo(fd, MostBytes(verdict) + 1, bytes); !error.empty())
		return Unreadable(std::move(error));
	return Refusal(verdict, bytes.size());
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
			input.failure = RefusalOf(refused.error);
			input.bytes = {};
			return input;
		}
	const HeadVerdict verdict =
		beforeTheRest ? beforeTheRest(kit::FileHead{head, kit::kMaxPictureFileBytes}) : HeadVerdict{};
	if (verdict.refusal) {
		input.failure = verdict.refusal;
		input.bytes = {};
		return input;
	}
	input.failure = ReadAll(STDIN_FILENO, verdict, input.bytes);
	return input;
}

InputBytes ReadNamedInput(const std::string& path, const BeforeTheRest& beforeTheRest)
{
	InputBytes input;
	const OpenedFile opened = OpenRegularFile(path);
	if (!opened.error.empty()) {
		input.failure = Unreadable(opened.error);
		return input;
	}
	const int file = opened.file.get();
	if (opened.size > kit::kMaxPictureFileBytes) {
		input.failure = FileTooLarge();
		return input;
	}
	// One byte more than the size: the read that finds the end needs room to try.
	input.bytes.reserve(opened.size + 1);
	// The start may already show that the file is no picture, or too large a bitmap: the rest is then not read.
	if (std::string error = ReadUpTo(file, kit::kHeadBytes, input.bytes); !error.empty()) {
		input.failure = Unreadable(std::move(error));
		return input;
	}
	if (const kit::LoadedPicture refused = kit::CheckHead(input.bytes, opened.size); refused.error) {
		input.failure = RefusalOf(refused.error);
		input.bytes = {};
		return input;
	}
	HeadVerdict verdict;
	if (beforeTheRest) {
		kit::FileHead head{input.bytes, opened.size};
		// Read apart, where the file's end may hold it; a directory that cannot be read only leaves the size unknown.
		std::vector<uint8_t> directory;
		if (const std::optional<uint64_t> offset = kit::DirectoryOffset(input.bytes);
			offset && *offset < head.fileSize) {
			directory.resize(std::min<uint64_t>(kit::kHeadBytes, head.fileSize - *offset));
			const ssize_t n = pread(file, directory.data(), directory.size(), off_t(*offset));
			directory.resize(n > 0 ? std::size_t(n) : 0);
			head.directory = directory;
			head.directoryOffset = *offset;
		}
		verdict = beforeTheRest(head);
	}
	if (kit::InputFailure refused = Refusal(verdict, opened.size)) {
		input.failure = std::move(refused);
		input.bytes = {};
		return input;
	}
	// Read whole from here on: its pages backed in one call rather than a fault each.
	PopulatePages(input.bytes.data() + input.bytes.size(), input.bytes.capacity() - input.bytes.size());
	input.failure = ReadAll(file, verdict, input.bytes);
	return input;
}

} // namespace

kit::InputFailure RefusalOf(const kit::LoadError& error)
{
	return {kit::ReasonOf(error), error.text};
}

kit::InputFailure FileTooLarge()
{
	return {kit::InputReason::PictureTooLarge,
			"file too large (the limit is " + std::to_string(kit::kMaxPictureFileBytes >> 20) + " MiB)"};
}

InputBytes ReadInput(const std::string& path, const BeforeTheRest& beforeTheRest)
{
	return path == "-" ? ReadStandardInput(beforeTheRest) : ReadNamedInput(path, beforeTheRest);
}

} // namespace vestrel
