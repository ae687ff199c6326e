/*
 * Closes the held descriptor on destruction or when another is moved in.
 */
#include "FileDescriptor.h"

#include <unistd.h>

namespace vestrel {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
	if (this != &other) {
		// Closes the old descriptor at the block's end.
		FileDescriptor old(std::move(*this));
		m_fd = std::exchange(other.m_fd, -1);
	}
	return *this;
}

FileDescriptor::~FileDescriptor()
{
	if (m_fd >= 0)
		close(m_fd);
}

} // namespace vestrel
