// The descriptor owner: closed exactly once, by whoever holds it last.

#include "platform/FileDescriptor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <utility>

using vestrel::FileDescriptor;

namespace {

bool IsOpen(int fd)
{
	return fcntl(fd, F_GETFD) != -1;
}

int OpenNull()
{
	return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

TEST(FileDescriptor, ClosesWhenItGoesAndOnlyThen)
{
	int fd = -1;
	{
		const FileDescriptor file(OpenNull());
		fd = file.get();
		ASSERT_TRUE(file);
		EXPECT_TRUE(IsOpen(fd));
	}
	EXPECT_FALSE(IsOpen(fd));
	EXPECT_FALSE(FileDescriptor(-1)) << "a failed open owns nothing";
}

TEST(FileDescriptor, AMoveHandsOverWithoutClosing)
{
	FileDescriptor first(OpenNull());
	const int fd = first.get();
	FileDescriptor second(std::move(first));
	EXPECT_FALSE(first);
	EXPECT_EQ(second.get(), fd);
	EXPECT_TRUE(IsOpen(fd));

	// Assigning over an owner closes what it held before.
	FileDescriptor third(OpenNull());
	const int old = third.get();
	third = std::move(second);
	EXPECT_FALSE(IsOpen(old));
	EXPECT_EQ(third.get(), fd);
	EXPECT_TRUE(IsOpen(fd));
	third = FileDescriptor();
	EXPECT_FALSE(IsOpen(fd));
}
