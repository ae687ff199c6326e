// The decoder plug-in through the C API: this test program runs a copy of the library that lies beside the echo
// doDecode.so (a real plug-in built by the tests), which then decodes instead of Vestrel and says what grey image it
// was handed. Beside the program lies a plug-in that finds nothing: the library's folder is the one that counts,
// whichever program (an interpreter, say) loaded it.

#include "ApiCall.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

using namespace testing_support;
using namespace api_test;

namespace {

TEST(ApiPlugin, ThePluginBesideTheLibraryDecodes)
{
	// The run path chose the copy; without it this test would say nothing.
	Dl_info library{};
	ASSERT_NE(dladdr(reinterpret_cast<void*>(&vestrel_version), &library), 0);
	ASSERT_EQ(std::filesystem::canonical(library.dli_fname).parent_path(),
			  std::filesystem::canonical(PLUGIN_LIBRARY_DIR));

	const auto sample = SourceDir() / "samples/qrcode.bmp";
	Options options;
	ASSERT_EQ(vestrel_options_set_plugin(options.get(), 1), VESTREL_OK);
	const Decoded decoded =
		Call([&](vestrel_result** r) { return vestrel_decode_file(options.get(), sample.c_str(), r); });
	ASSERT_EQ(decoded.status, VESTREL_OK);
	ASSERT_EQ(vestrel_result_count(decoded.get()), 1u) << Describe(decoded);
	// The first attempt's doubled grey image; the plug-in names no symbology and reports no points.
	std::string size;
	RunCapture({"identify", "-format", "%[fx:w*2]x%[fx:h*2] ", sample.string()}, size);
	EXPECT_EQ(Text(decoded, 0).substr(0, size.size()), size);
	EXPECT_STREQ(vestrel_result_format(decoded.get(), 0), "");
	EXPECT_TRUE(Points(decoded, 0).empty());
	EXPECT_EQ(vestrel_result_attempt(decoded.get(), 0), 0);
}

} // namespace
