/*
 * Makes test inputs by running outside programs and hands back paths inside one temporary folder
 * per process. Zint and Convert go through Run, FormatWorstCases through RunCapture, and both of
 * those end in RunProcess. A failing tool is recorded with EXPECT, which does not stop the test,
 * so a returned path is no proof that its file exists.
 */
#include "Fixtures.h"

#include "Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace testing_support {

namespace {

struct TempFolder
{
	std::filesystem::path path;
	TempFolder()
	{
		// mkdtemp overwrites the X's in place, so it needs a writable string. On failure the path
		// stays empty and the destructor removes nothing.
		std::string pattern = (std::filesystem::temp_directory_path() / "vestrel-test-XXXXXX").string();
		if (char* made = mkdtemp(pattern.data()))
			path = made;
	}
	~TempFolder()
	{
		// With an error code remove_all reports failure there instead of throwing out of the
		// destructor.
		std::error_code ec;
		if (!path.empty())
			std::filesystem::remove_all(path, ec);
	}
};

} // namespace

const std::filesystem::path& TempDir()
{
	static TempFolder folder;
	return folder.path;
}

std::filesystem::path TempPath(const std::string& suffix)
{
	// Only a name is made, such as "f1.png", not the file. The counter is unsynchronised, so call
	// this from one thread.
	static int counter = 0;
	return TempDir() / ("f" + std::to_string(++counter) + suffix);
}

std::filesystem::path SourceDir()
{
	return VESTREL_SOURCE_DIR;
}

int Run(const std::vector<std::string>& argv)
{
	const ProcessResult result = RunProcess(argv);
	std::cout << result.out;
	std::cerr << result.err;
	return result.status;
}

int RunCapture(const std::vector<std::string>& argv, std::string& out)
{
	ProcessResult result = RunProcess(argv);
	// Output is appended, so text already in the caller's string stays.
	out += result.out;
	std::cerr << result.err;
	return result.status;
}

std::filesystem::path Zint(const std::vector<std::string>& args, const std::filesystem::path& out)
{
	std::vector<std::string> argv{"zint"};
	argv.insert(argv.end(), args.begin(), args.end());
	argv.push_back("--output=" + out.string());
	EXPECT_EQ(Run(argv), 0) << "zint failed for " << out;
	return out;
}

void Convert(const std::vector<std::string>& args)
{
	std::vector<std::string> argv{"/usr/bin/convert"};
	argv.insert(argv.end(), args.begin(), args.end());
	EXPECT_EQ(Run(argv), 0) << "convert failed";
}

std::vector<WorstCase> FormatWorstCases(const std::string& option)
{
	const auto dir = TempPath(".worst");
	std::string listing;
	EXPECT_EQ(
		RunCapture({"/usr/bin/python3", (SourceDir() / "tools/format_worst_cases.py").string(), dir.string(), option},
				   listing),
		0);
	std::vector<WorstCase> files;
	std::istringstream lines(listing);
	// A line holds name, tab, expectation, tab, description. The description is read only to reach
	// the next line.
	for (std::string name, expected, what;
		 std::getline(lines, name, '\t') && std::getline(lines, expected, '\t') && std::getline(lines, what);)
		files.push_back({dir / name, name, expected == "loads"});
	return files;
}

std::filesystem::path DamagedPdf417()
{
	const auto png =
		Zint({"-b", "55", "--secure=0", "--scale=2", "-d", "Vestrel damaged PDF417 test text 0123456789 abcdefghij"},
			 TempPath(".png"));
	const auto bmp = TempPath(".bmp");
	// The rectangle is in pixels of the drawing at scale 2, so another scale would move the
	// damage.
	Convert({png.string(), "-fill", "white", "-draw", "rectangle 100,30 200,60", "-type", "TrueColor",
			 "BMP3:" + bmp.string()});
	return bmp;
}

LocaleEnvironment::LocaleEnvironment(const char* lang)
{
	// LC_ALL and LC_CTYPE outrank LANG, so they must go before LANG can take effect. An unset
	// variable is saved as nullopt, distinct from an empty one.
	for (const char* name : kNames) {
		const char* value = std::getenv(name);
		m_saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
		unsetenv(name);
	}
	setenv("LANG", lang, 1);
}

LocaleEnvironment::~LocaleEnvironment()
{
	// Entry i of m_saved belongs to kNames[i], because the constructor saved them in that order.
	for (std::size_t i = 0; i < std::size(kNames); ++i) {
		if (m_saved[i])
			setenv(kNames[i], m_saved[i]->c_str(), 1);
		else
			unsetenv(kNames[i]);
	}
}

std::vector<unsigned char> ReadFile(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	// Stream buffer iterators keep whitespace bytes. A file that cannot be opened gives an empty
	// vector.
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
	std::ofstream out(path, std::ios::binary);
	out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace testing_support
