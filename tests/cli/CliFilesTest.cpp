// What vestrel-cli reads: every picture format, good and damaged, special files that must never
// block, standard input, and the exit status of batches that mix them.

#include "RunCli.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace testing_support;
using namespace cli_test;

namespace {

const std::string kQrSample = (SourceDir() / "samples/qrcode.bmp").string();
const std::string kQrText = "Vestrel reads QR Codes: https://example.com/vestrel";

struct Format
{
	const char* name;  ///< as the error message names it
	std::string write; ///< ImageMagick's output prefix
	std::vector<std::string> options;
};

const std::vector<Format> kFormats{
	{"BMP", "BMP3:", {}},
	{"PNG", "PNG:", {}},
	{"JPEG", "JPEG:", {"-quality", "90"}},
	{"GIF", "GIF:", {}},
	{"PNM", "PGM:", {}},
	{"PNM", "PPM:", {"-compress", "none"}},
	{"TIFF", "TIFF:", {"-compress", "LZW"}},
	{"WebP", "WEBP:", {"-define", "webp:lossless=true"}},
};

// The sample QR Code in the format, under a name that says nothing about it: the bytes decide.
std::string QrAs(const Format& format)
{
	const auto file = TempPath(".picture");
	std::vector<std::string> args{kQrSample};
	args.insert(args.end(), format.options.begin(), format.options.end());
	args.push_back(format.write + file.string());
	Convert(args);
	return file.string();
}

std::string Truncated(const std::string& file)
{
	const auto bytes = ReadFile(file);
	const auto cut = TempPath(".damaged");
	WriteFile(cut, {bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() * 2 / 3)});
	return cut.string();
}

std::string Written(const std::string& text)
{
	const auto file = TempPath(".txt");
	WriteFile(file, {text.begin(), text.end()});
	return file.string();
}

// The headers of a 24-bit bitmap of 20000 × 20000 pixels, followed by a few bytes of its rows.
std::string HugeBitmapHeader()
{
	std::vector<unsigned char> bytes(54 + 16, 0);
	const auto put = [&](std::size_t at, uint32_t value, int size) {
		for (int i = 0; i < size; ++i)
			bytes[at + std::size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
	};
	bytes[0] = 'B';
	bytes[1] = 'M';
	put(2, uint32_t(bytes.size()), 4);
	put(10, 54, 4);    // pixel data offset
	put(14, 40, 4);    // information header size
	put(18, 20000, 4); // width
	put(22, 20000, 4); // height
	put(26, 1, 2);     // planes
	put(28, 24, 2);    // bits per pixel
	const auto file = TempPath(".bmp");
	WriteFile(file, bytes);
	return file.string();
}

std::string BlankPng()
{
	static const std::string path = [] {
		const auto file = TempPath(".png");
		Convert({"-size", "80x60", "xc:white", "PNG:" + file.string()});
		return file.string();
	}();
	return path;
}

} // namespace

TEST(CliFiles, EveryFormatGoodAndDamaged)
{
	for (const Format& format : kFormats) {
		SCOPED_TRACE(format.write);
		const std::string good = QrAs(format);
		const Outcome decoded = RunCli({good});
		EXPECT_EQ(decoded.status, 0);
		EXPECT_EQ(decoded.out, kQrText + "\n");
		EXPECT_EQ(decoded.err, "");

		const std::string damaged = Truncated(good);
		const Outcome refused = RunCli({damaged});
		EXPECT_EQ(refused.status, 2);
		EXPECT_EQ(refused.out, "");
		const std::string head = "vestrel-cli: " + damaged + ": damaged ";
		EXPECT_EQ(refused.err.rfind(head, 0), 0u) << refused.err;
		EXPECT_NE(refused.err.find(std::string(format.name) + " picture"), std::string::npos) << refused.err;
		EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
	}
}

TEST(CliFiles, WhatIsNoPictureIsSaidSo)
{
	const auto fifo = TempPath(".fifo");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	const auto folder = TempDir() / "a-folder.png";
	std::filesystem::create_directories(folder);
	const std::string empty = Written("");
	const std::string text = Written("not a picture\n");
	// Sparse: no disk space, yet over the limit by its size alone.
	const auto huge = TempPath(".png");
	WriteFile(huge, {});
	std::filesystem::resize_file(huge, std::uintmax_t{600} << 20);
	// Within the limit, but its start already shows it is no picture.
	const auto zeros = TempPath(".bin");
	WriteFile(zeros, {});
	std::filesystem::resize_file(zeros, std::uintmax_t{300} << 20);
	const struct
	{
		std::string file;
		std::string reason;
		std::string name; ///< as --json gives it
	} cases[] = {
		{fifo.string(), "is a FIFO or pipe, not a picture file", "file-unreadable"},
		{"/dev/null", "is a device, not a picture file", "file-unreadable"},
		{folder.string(), "is a folder, not a picture file", "file-unreadable"},
		{empty, "empty file", "not-a-picture"},
		{text, "not a picture in a format read here (BMP, PNG, JPEG, GIF, PBM/PGM/PPM, TIFF, WebP)", "not-a-picture"},
		{Truncated(QrAs(kFormats[1])), "damaged PNG picture", "not-a-picture"},
		{(TempDir() / "missing.png").string(), "No such file or directory", "file-unreadable"},
		{huge.string(), "file too large (the limit is 513 MiB)", "picture-too-large"},
		{zeros.string(), "not a picture in a format read here (BMP, PNG, JPEG, GIF, PBM/PGM/PPM, TIFF, WebP)",
		 "not-a-picture"},
		{HugeBitmapHeader(), "picture too large (20000x20000 pixels; the limit is 100 megapixels)",
		 "picture-too-large"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.file);
		Options guarded;
		guarded.timeoutSeconds = 20; // a blocking read on the FIFO would hang here
		const Outcome o = RunCli({c.file}, guarded);
		EXPECT_EQ(o.status, 2);
		EXPECT_EQ(o.out, "");
		EXPECT_EQ(o.err.rfind("vestrel-cli: " + c.file + ": " + c.reason, 0), 0u) << o.err;
		const Outcome json = RunCli({"--json", c.file}, guarded);
		EXPECT_EQ(json.status, 2);
		EXPECT_NE(json.out.find("\"status\":\"error\",\"reason\":\"" + c.name + "\""), std::string::npos) << json.out;
	}
}

TEST(CliFiles, StandardInput)
{
	Options piped;
	piped.input = QrAs(kFormats[1]);
	const Outcome decoded = RunCli({"-"}, piped);
	EXPECT_EQ(decoded.status, 0);
	EXPECT_EQ(decoded.out, kQrText + "\n");

	// "-" among other files is named like them.
	const Outcome named = RunCli({kQrSample, "-"}, piped);
	EXPECT_EQ(named.status, 0);
	EXPECT_EQ(named.out, kQrSample + ": " + kQrText + "\n-: " + kQrText + "\n");

	const Outcome nothing = RunCli({"-"});
	EXPECT_EQ(nothing.status, 2);
	EXPECT_EQ(nothing.err, "vestrel-cli: -: empty file\n");
}

// Standard input is judged by its start as a named file is: 100 MB that show no picture in their first bytes are
// refused with the named file's words after those bytes, and the writer finds the pipe closed. A picture longer
// than that start still reads whole.
TEST(CliFiles, StandardInputIsRefusedByItsStart)
{
	const std::string chunk(std::size_t{1} << 20, 'x');
	const std::string named = Written(chunk);
	const Outcome file = RunCli({named});
	EXPECT_EQ(file.status, 2);
	const std::string reason = file.err.substr(("vestrel-cli: " + named + ": ").size());
	EXPECT_EQ(reason.rfind("not a picture in a format read here", 0), 0u) << file.err;

	Fed fed;
	const Outcome piped = RunCliFed({"-"}, chunk, 100, fed);
	EXPECT_EQ(piped.status, 2);
	EXPECT_EQ(piped.err, "vestrel-cli: -: " + reason);
	EXPECT_TRUE(fed.closedEarly);
	// The head and what the pipe holds; a read to the end would have taken all 100 MB.
	EXPECT_LT(fed.written, std::size_t{16} << 20);

	const auto large = TempPath(".ppm");
	Convert({kQrSample, "-scale", "300%", "PPM:" + large.string()});
	ASSERT_GT(std::filesystem::file_size(large), std::uintmax_t{1} << 20);
	Options piping;
	piping.input = large;
	const Outcome decoded = RunCli({"-"}, piping);
	EXPECT_EQ(decoded.status, 0) << decoded.err;
	EXPECT_EQ(decoded.out, kQrText + "\n");
}

// An animation reads as its first frame shows: here the QR Code, then a frame without it.
TEST(CliFiles, AnAnimatedWebPGivesItsFirstFrame)
{
	const auto animation = TempPath(".webp");
	Convert({"-delay", "10", kQrSample, BlankPng(), "-define", "webp:lossless=true", "WEBP:" + animation.string()});
	const Outcome o = RunCli({animation.string()});
	EXPECT_EQ(o.status, 0) << o.err;
	EXPECT_EQ(o.out, kQrText + "\n");
}

TEST(CliFiles, BatchesGoOnAndTheWorstStatusCounts)
{
	const std::string good = QrAs(kFormats[1]);
	const std::string damaged = Truncated(QrAs(kFormats[2]));
	const struct
	{
		std::vector<std::string> files;
		int status;
		int decoded;
	} cases[] = {
		{{good, kQrSample}, 0, 2},           {{good, BlankPng()}, 1, 1}, {{BlankPng(), good}, 1, 1},
		{{good, BlankPng(), damaged}, 2, 1}, {{damaged, good}, 2, 1},    {{"/dev/null", BlankPng()}, 2, 0},
	};
	for (const auto& c : cases) {
		const Outcome o = RunCli(c.files);
		EXPECT_EQ(o.status, c.status) << o.err;
		EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), c.decoded) << o.out;
		// Every file is accounted for on one of the two streams.
		EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n') + std::count(o.err.begin(), o.err.end(), '\n'),
				  std::ptrdiff_t(c.files.size()))
			<< o.out << o.err;
		if (c.status == 1) {
			EXPECT_NE(o.err.find(BlankPng() + ": " + kNothingFound), std::string::npos) << o.err;
		}
	}
}

// However the memory budget lets the jobs run (all at once, or one at a time), the results come in the order of
// the files and are those of one job at a time.
TEST(CliFiles, BatchesUnderAMemoryBudgetKeepTheirOrder)
{
	const std::string png = QrAs(kFormats[1]), jpeg = QrAs(kFormats[2]), webp = QrAs(kFormats[7]);
	const std::vector<std::string> files{png, BlankPng(), Truncated(jpeg), jpeg, "/dev/null", webp, kQrSample, png};
	std::vector<std::string> serial{"-j", "1"};
	serial.insert(serial.end(), files.begin(), files.end());
	const Outcome expected = RunCli(serial);
	EXPECT_EQ(expected.status, 2);
	EXPECT_EQ(std::count(expected.out.begin(), expected.out.end(), '\n'), 5) << expected.out;
	for (const std::string budget : {"--memory=40M", "--memory=100M", "--memory=64G"}) {
		SCOPED_TRACE(budget);
		std::vector<std::string> args{"-j", "4", budget};
		args.insert(args.end(), files.begin(), files.end());
		const Outcome o = RunCli(args);
		EXPECT_EQ(o.status, expected.status);
		EXPECT_EQ(o.out, expected.out);
		EXPECT_EQ(o.err, expected.err);
	}
}

TEST(CliFiles, MemoryBudgetMustBeASize)
{
	for (const std::string size : {"", "0", "lots", "1.5G", "2GB"}) {
		const Outcome o = RunCli({"--memory=" + size, kQrSample});
		EXPECT_EQ(o.status, 2);
		EXPECT_EQ(o.out, "");
		EXPECT_EQ(o.err.rfind("vestrel-cli: --memory needs a size such as 512M, 2G or a number of bytes", 0), 0u)
			<< o.err;
	}
	const Outcome o = RunCli({"--memory=2G", kQrSample});
	EXPECT_EQ(o.status, 0);
	EXPECT_EQ(o.out, kQrText + "\n");
}
