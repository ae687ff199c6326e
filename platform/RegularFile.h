#pragma once
// Reading a regular file without ever blocking on what is not one: the one file entry and read loop under every
// reader of picture files.

#include "FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vestrel {

/// A regular file opened for reading, or why not.
struct OpenedFile
{
	FileDescriptor file;
	std::size_t size = 0; ///< its size when opened
	std::string error;    ///< the words for people when it was refused or could not be opened; empty when open
};

/// Opens `path` if it is a regular file. Looked at before opening (opening some devices already does something)
/// and again after (a FIFO may have taken its place); the open does not block, so nothing waits for a writer.
OpenedFile OpenRegularFile(const std::string& path);

/// Appends what the descriptor gives until its end, or until `bytes` holds `upTo` bytes; the error's words, or
/// empty. Within the capacity the caller reserved the size follows what arrives a step at a time: memory is only
/// taken for bytes read, and nothing is copied to a larger buffer, which would double the peak.
std::string ReadUpTo(int fd, std::size_t upTo, std::vector<uint8_t>& bytes);

} // namespace vestrel
