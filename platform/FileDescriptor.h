#pragma once
// One open POSIX file descriptor, closed when its owner lets it go, however a read ends.

#include <utility>

namespace vestrel {

/// Owns one descriptor, or none (-1). Move-only, so a descriptor is closed exactly once.
class FileDescriptor
{
public:
	FileDescriptor() = default;
	/// Takes `fd` as returned by open(): a negative value means none.
	explicit FileDescriptor(int fd) : m_fd(fd) {}
	FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
	FileDescriptor& operator=(FileDescriptor&& other) noexcept;
	FileDescriptor(const FileDescriptor&) = delete;
	FileDescriptor& operator=(const FileDescriptor&) = delete;
	~FileDescriptor();

	/// The descriptor to read from, or -1.
	int get() const { return m_fd; }
	explicit operator bool() const { return m_fd >= 0; }

private:
	int m_fd = -1;
};

} // namespace vestrel
