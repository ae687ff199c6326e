// Base64 as JSON readers decode it: the RFC 4648 test vectors and bytes beyond ASCII.

#include "cli/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, Rfc4648Vectors)
{
	const std::pair<std::string, std::string> cases[] = {
		{"", ""},
		{"f", "Zg=="},
		{"fo", "Zm8="},
		{"foo", "Zm9v"},
		{"foob", "Zm9vYg=="},
		{"fooba", "Zm9vYmE="},
		{"foobar", "Zm9vYmFy"},
		{std::string("\0\xff\xfe", 3), "AP/+"},
	};
	for (const auto& [bytes, encoded] : cases)
		EXPECT_EQ(vestrel::cli::Base64(bytes), encoded) << bytes;
}

} // namespace
