#pragma once
// Real inputs for tests: symbols drawn by zint, bitmap variants written by ImageMagick.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// A fresh folder for this test process, removed at exit.
const std::filesystem::path& TempDir();
/// A unique path inside TempDir() with the given file name suffix.
std::filesystem::path TempPath(const std::string& suffix);
/// The project's source folder (samples, fixtures).
std::filesystem::path SourceDir();

/// Runs a program without a shell; returns its exit status (or -1). Output goes to the test log.
int Run(const std::vector<std::string>& argv);
/// Runs a program and captures its standard output.
int RunCapture(const std::vector<std::string>& argv, std::string& out);

/// zint with the given arguments writing `out` (a .bmp or .png path); fails the test when zint fails.
std::filesystem::path Zint(const std::vector<std::string>& args, const std::filesystem::path& out);
/// ImageMagick's real convert (not any stand-in on the PATH); fails the test when it fails.
void Convert(const std::vector<std::string>& args);

/// One file tools/format_worst_cases.py writes: a picture file that costs a reader the most for its size.
struct WorstCase
{
	std::filesystem::path path;
	std::string name;
	bool loads = false; ///< false: it must be refused
};
/// The files tools/format_worst_cases.py writes with `option` ("--small", "--bombs", ...), in a fresh folder.
std::vector<WorstCase> FormatWorstCases(const std::string& option);

/// A 24-bit bitmap of a PDF417 symbol with the least error correction and a band painted over part of its rows:
/// it is found and its codewords are read at the larger scales, but they cannot be corrected.
std::filesystem::path DamagedPdf417();

/// Sets LANG (and clears LC_ALL, LC_CTYPE) for one scope, so that the legacy code page, here and in
/// the programs it runs, follows the given locale; restores them afterwards.
class LocaleEnvironment
{
public:
	explicit LocaleEnvironment(const char* lang);
	~LocaleEnvironment();
	LocaleEnvironment(const LocaleEnvironment&) = delete;
	LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
	static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
	std::vector<std::optional<std::string>> m_saved;
};

/// Whole file as bytes.
std::vector<unsigned char> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

} // namespace testing_support
