// The picture-format libraries are loaded by the first file of their format, and only then: a run that reads
// bitmaps alone never pays for them. ctest runs each test in a process of its own, which starts with none loaded.

#include "kit/formats/PictureFile.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace testing_support;

namespace {

bool IsLoaded(const char* soname)
{
	void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
	if (handle)
		dlclose(handle);
	return handle != nullptr;
}

vestrel::kit::LoadedPicture LoadAs(const std::string& format)
{
	const auto file = TempPath("." + format);
	Convert({"-size", "12x9", "gradient:white-navy", format + ":" + file.string()});
	const std::vector<unsigned char> bytes = ReadFile(file);
	return vestrel::kit::LoadPicture(std::span<const uint8_t>(bytes.data(), bytes.size()));
}

struct FormatLibrary
{
	const char* format; ///< as ImageMagick names it
	const char* soname;
};

// libtiff last: it needs libjpeg and libwebp itself.
constexpr FormatLibrary kLibraries[] = {
	{"png", "libpng16.so.16"}, {"gif", "libgif.so.7"},   {"jpeg", "libjpeg.so.62"},
	{"webp", "libwebp.so.7"},  {"tiff", "libtiff.so.6"},
};

TEST(FormatLibraries, EachIsLoadedByTheFirstFileOfItsFormatAndNotBefore)
{
	for (const std::string format : {"bmp3", "ppm"}) {
		const vestrel::kit::LoadedPicture picture = LoadAs(format);
		ASSERT_FALSE(picture.error) << format << ": " << picture.error.text;
	}
	for (const FormatLibrary& library : kLibraries)
		EXPECT_FALSE(IsLoaded(library.soname)) << library.soname << " is loaded before any file needs it";

	for (const FormatLibrary& library : kLibraries) {
		SCOPED_TRACE(library.format);
		EXPECT_FALSE(IsLoaded(library.soname));
		const vestrel::kit::LoadedPicture picture = LoadAs(library.format);
		ASSERT_FALSE(picture.error) << picture.error.text;
		EXPECT_EQ(picture.picture.width(), 12u);
		EXPECT_TRUE(IsLoaded(library.soname));
		// The second file of the format finds the library loaded.
		EXPECT_FALSE(LoadAs(library.format).error);
	}
}

} // namespace
