// Files whose metadata, not their pixels, would make a reader allocate or work: each crafted kind
// (tools/format_worst_cases.py) is read or refused, and either way without holding its metadata.

#include "kit/formats/PictureFile.h"
#include "kit/formats/TiffDirectory.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

using Bytes = std::vector<unsigned char>;

struct CraftedFile
{
	std::string name;
	bool loads; ///< false: refused
	Bytes bytes;
};

std::vector<CraftedFile> CraftedFiles()
{
	std::vector<CraftedFile> files;
	for (const WorstCase& file : FormatWorstCases("--small"))
		files.push_back({file.name, file.loads, ReadFile(file.path)});
	return files;
}

vestrel::kit::LoadedPicture Load(const Bytes& bytes)
{
	return vestrel::kit::LoadPicture(std::span<const uint8_t>(bytes.data(), bytes.size()));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

/// A line of /proc/self/status ("VmHWM:", "VmRSS:") in bytes.
uint64_t StatusBytes(const std::string& field)
{
	std::ifstream status("/proc/self/status");
	for (std::string name; status >> name;) {
		uint64_t kib = 0;
		if (name == field && status >> kib)
			return kib << 10;
		status.ignore(1 << 10, '\n');
	}
	return 0;
}

/// How far a load makes the resident memory of a fresh child grow at its peak, in MiB (255 when unknown).
/// A limit on the address space would not do: libpng takes a failed allocation for a damaged chunk and goes on.
unsigned PeakGrowthMiB(const Bytes& bytes)
{
	const pid_t child = fork();
	if (child == 0) {
		std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
		const uint64_t before = StatusBytes("VmRSS:");
		const vestrel::kit::LoadedPicture loaded = Load(bytes);
		const uint64_t peak = StatusBytes("VmHWM:");
		_exit(int(std::min<uint64_t>(peak > before ? (peak - before) >> 20 : 0, 254)));
	}
	int status = 0;
	waitpid(child, &status, 0);
	return WIFEXITED(status) ? unsigned(WEXITSTATUS(status)) : 255;
}

} // namespace

TEST(MetadataBudget, CraftedFilesAreReadOrRefused)
{
	const std::vector<CraftedFile> files = CraftedFiles();
	ASSERT_GE(files.size(), 10u);
	for (const CraftedFile& file : files) {
		SCOPED_TRACE(file.name);
		const vestrel::kit::LoadedPicture loaded = Load(file.bytes);
		if (file.loads) {
			ASSERT_EQ(loaded.error.text, "");
			EXPECT_EQ(loaded.picture.width(), 8u);
			EXPECT_EQ(loaded.picture.height(), 8u);
			EXPECT_EQ(loaded.picture.pixel(3, 3), (vestrel::kit::Rgb{255, 255, 255}));
		} else {
			// Damaged where the file ends before what it declares, too large where it holds it.
			EXPECT_TRUE(loaded.picture.empty());
			EXPECT_TRUE(loaded.error.text.rfind("damaged ", 0) == 0 ||
						loaded.error.text.rfind("TIFF tags too large (", 0) == 0)
				<< loaded.error.text;
			EXPECT_NE(loaded.error.kind, vestrel::kit::LoadFailure::OutOfMemory);
		}
	}
}

// Text chunks inflating to megabytes, a chunk declaring gigabytes, markers and chunks by the hundred: none may make
// a reader hold what nothing reads. A bound on the peak, not a measurement: bench/worst_cases.sh measures.
TEST(MetadataBudget, CraftedFilesNeedNoMoreThanAFewMegabytes)
{
	if (kSanitized)
		GTEST_SKIP() << "sanitizers reserve address space of their own";
	for (const CraftedFile& file : CraftedFiles()) {
		SCOPED_TRACE(file.name);
		EXPECT_LT(PeakGrowthMiB(file.bytes), 32u);
	}
}

// The sum of a TIFF directory's tag values, in both byte orders and in BigTIFF, as ImageMagick writes them.
TEST(MetadataBudget, TiffTagValuesAreSummed)
{
	const std::string comment(20000, 'c');
	for (const std::string writer : {"TIFF:", "TIFF64:"})
		for (const std::string order : {"LSB", "MSB"}) {
			SCOPED_TRACE(writer + order);
			const auto file = TempPath(".tif");
			Convert({"-size", "8x8", "xc:white", "-endian", order, "-set", "comment", comment, writer + file.string()});
			const Bytes bytes = ReadFile(file);
			const std::optional<uint64_t> sum = vestrel::kit::formats::TagValueBytes(bytes);
			ASSERT_TRUE(sum.has_value());
			EXPECT_GE(*sum, comment.size());
			EXPECT_LT(*sum, comment.size() + 4096);
			// Cut inside the comment: only what the file holds counts.
			const Bytes cut(bytes.begin(), bytes.begin() + 16 + 1000);
			EXPECT_LT(vestrel::kit::formats::TagValueBytes(cut).value_or(0), 1000u + 16);
		}
}
