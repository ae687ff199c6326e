// PDF417 symbols drawn by zint as bitmap files, read through the whole decode chain and vestrel-cli.

#include "ZintSymbol.h"

#include "decode/DecodePicture.h"
#include "kit/BmpReader.h"
#include "support/Fixtures.h"

#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace testing_support;
using vestrel::DecodeSettings;

namespace {

// Converts well-formed UTF-8 to the UTF-16 that DecodePicture returns. The lead byte tells how
// many continuation bytes follow, and each of those adds six bits. For 二, bytes E4 BA 8C, the lead
// gives extra = 2 and code = 4, then 0x13A, then 0x4E8C.
std::u16string Utf16(const std::string& utf8)
{
	std::u16string out;
	for (std::size_t i = 0; i < utf8.size();) {
		const unsigned char c = static_cast<unsigned char>(utf8[i]);
		const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
		char32_t code = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
		for (int k = 1; k <= extra; ++k)
			code = code << 6 | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
		i += static_cast<std::size_t>(extra) + 1;
		// Codes above 0xFFFF need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
		// bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
		if (code >= 0x10000) {
			code -= 0x10000;
			out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
			out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
		} else {
			out.push_back(static_cast<char16_t>(code));
		}
	}
	return out;
}

/// The file as the still procedure hands it to the chain: row 0 at the top.
vestrel::kit::Picture LoadTopDown(const std::filesystem::path& file)
{
	vestrel::kit::Picture picture = vestrel::kit::LoadBmp(file);
	picture.Flip();
	return picture;
}

/// A 24-bit copy of a bitmap, so that the marks keep their colour.
std::filesystem::path TrueColour(const std::filesystem::path& file)
{
	const auto out = TempPath(".bmp");
	Convert({file.string(), "-type", "TrueColor", "BMP3:" + out.string()});
	return out;
}

struct Content
{
	const char* what;
	// Arguments for the content alone; the test puts symbology, scale and rotation in front of
	// them.
	std::vector<std::string> zint;
	std::string text; ///< UTF-8
};

const Content kContents[] = {
	{"text", {"-d", "Hello, PDF417 world!", "--cols=3"}, "Hello, PDF417 world!"},
	{"numbers", {"-d", "0012345678901234567890", "--cols=4"}, "0012345678901234567890"},
	{"UTF-8 Chinese", {"--binary", "-d", "二维码识别测试 PDF417", "--cols=4"}, "二维码识别测试 PDF417"},
};

// Draws 24 pictures: three contents, four rotations and two scales. The trace message names the
// combination, since a failure inside the nested loops would not show it.
TEST(Pdf417EndToEnd, DecodePictureReadsZintBitmapsInEveryQuarterTurn)
{
	for (const Content& c : kContents)
		for (const int rotate : {0, 90, 180, 270})
			for (const int scale : {1, 2}) {
				SCOPED_TRACE(std::string(c.what) + ", rotated " + std::to_string(rotate) + ", scale " +
							 std::to_string(scale));
				std::vector<std::string> args = {"-b", "55", "--scale=" + std::to_string(scale),
												 "--rotate=" + std::to_string(rotate)};
				args.insert(args.end(), c.zint.begin(), c.zint.end());
				// DecodePicture paints its marks into this picture, so each combination loads a
				// fresh one and the mark colour is looked up in it afterwards.
				vestrel::kit::Picture picture = LoadTopDown(TrueColour(Zint(args, TempPath(".bmp"))));
				const auto outcome =
					vestrel::DecodePicture(picture, {nullptr, vestrel::TextMode::Utf8, DecodeSettings::Still});
				EXPECT_TRUE(outcome.success());
				EXPECT_EQ(outcome.text, Utf16(c.text));
				// Only the PDF417 stage ran, and it marked the symbol's four corners.
				ASSERT_EQ(outcome.points.size(), 4u);
				for (const auto& p : outcome.points)
					EXPECT_EQ(picture.pixel(uint32_t(p.x), uint32_t(p.y)), vestrel::kMarkColour);
			}
}

// The tool must exit with 0 and print the text followed by exactly one newline, whichever way the
// symbol is turned.
TEST(Pdf417EndToEnd, VestrelCliReadsZintBitmaps)
{
	for (const int rotate : {0, 90, 180, 270}) {
		const auto file =
			Zint({"-b", "55", "--rotate=" + std::to_string(rotate), "--binary", "-d", "中文 PDF417 cli", "--cols=3"},
				 TempPath(".bmp"));
		std::string out;
		EXPECT_EQ(RunCapture({VESTREL_CLI, "--utf8", file.string()}, out), 0) << rotate;
		EXPECT_EQ(out, "中文 PDF417 cli\n") << rotate;
	}
}

TEST(Pdf417EndToEnd, PdfSymbolWinsOverAQrCodeInTheSamePicture)
{
	const auto pdf = Zint({"-b", "55", "--scale=2", "-d", "the PDF417 text", "--cols=3"}, TempPath(".bmp"));
	const auto qr = Zint({"-b", "58", "--scale=4", "--quietzones", "-d", "the QR text"}, TempPath(".bmp"));
	const auto both = TempPath(".bmp");
	// Joins the two symbols side by side; the white background fills the space above and below the
	// lower one, so it adds no dark edges.
	Convert({pdf.string(), qr.string(), "-background", "white", "-gravity", "center", "+append", "-type", "TrueColor",
			 "BMP3:" + both.string()});
	for (const auto settings : {DecodeSettings::Still, DecodeSettings::Live}) {
		// Loaded anew for each setting, because the marks of the first run would otherwise cover
		// parts of the symbol in the second.
		vestrel::kit::Picture picture = LoadTopDown(both);
		const auto outcome = vestrel::DecodePicture(picture, {nullptr, vestrel::TextMode::Utf8, settings});
		EXPECT_TRUE(outcome.success());
		EXPECT_EQ(outcome.text, u"the PDF417 text");
		EXPECT_EQ(outcome.points.size(), 4u); // the QR Code is neither decoded nor marked
	}
}

/// A PDF417 symbol whose third codeword column holds, in every row, a pattern of that row's cluster
/// that is no codeword: the rows are sampled, the codewords cannot be read. Written through a PBM file.
std::filesystem::path UnreadableSymbol(int& columns, int& rows)
{
	pdf417_test::Modules modules = pdf417_test::ZintModules({"-d", "cannot be read", "--cols=3"});
	// One pattern per cluster, in the order 0, 3, 6 that the rows repeat. The widths of each still
	// add up to 17 modules, so the rest of the row stays in place.
	const std::vector<std::vector<int>> noCodeword = {
		{1, 1, 1, 1, 2, 5, 2, 4}, {1, 1, 1, 1, 4, 6, 1, 2}, {1, 1, 1, 1, 1, 6, 4, 2}};
	for (std::size_t r = 0; r < modules.size(); ++r) {
		// The start pattern takes 17 modules, and the left row indicator and the first data
		// codeword another 17 each. The overwritten column is therefore modules 51 to 67, the
		// third after the start pattern.
		std::size_t x = 17 + 2 * 17;
		bool black = true;
		for (const int w : noCodeword[r % 3]) {
			for (int k = 0; k < w; ++k)
				modules[r][x++] = black;
			black = !black;
		}
	}
	columns = static_cast<int>(modules.front().size());
	rows = static_cast<int>(modules.size());
	const int module = 2, rowHeight = 6, quiet = 10;
	const auto pbm = TempPath(".pbm");
	std::ofstream out(pbm);
	out << "P1\n" << columns * module + 2 * quiet << " " << rows * rowHeight + 2 * quiet << "\n";
	for (int y = 0; y < rows * rowHeight + 2 * quiet; ++y) {
		for (int x = 0; x < columns * module + 2 * quiet; ++x) {
			// Integer division rounds towards zero, so x = 9 in the quiet zone gives (9 - 10) / 2
			// = 0, a valid column. The tests x >= quiet and y >= quiet are needed to keep the
			// margin white, and they also guard the index into modules.
			const int mx = (x - quiet) / module, my = (y - quiet) / rowHeight;
			const bool inside = x >= quiet && y >= quiet && mx < columns && my < rows;
			out << (inside && modules[std::size_t(my)][std::size_t(mx)] ? '1' : '0');
		}
		out << "\n";
	}
	// The stream must be flushed and closed before the converter reads the file.
	out.close();
	const auto bmp = TempPath(".bmp");
	Convert({pbm.string(), "BMP3:" + bmp.string()});
	return bmp;
}

// The PDF417 stage finds its symbol but gets no text from it, so the expected text can only come
// from the QR Code. This is the counterpart of the test above, where a readable PDF417 symbol
// stops the QR Code from being looked at. The corner marks must survive the failed stage.
TEST(Pdf417EndToEnd, UnreadableSymbolKeepsItsCornerMarksAndTheReaderLibraryTries)
{
	int columns = 0, rows = 0;
	const auto pdf = UnreadableSymbol(columns, rows);
	const auto qr =
		Zint({"-b", "58", "--scale=4", "--quietzones", "-d", "QR beside a broken PDF417"}, TempPath(".bmp"));
	const auto both = TempPath(".bmp");
	Convert({pdf.string(), qr.string(), "-background", "white", "-gravity", "center", "+append", "-type", "TrueColor",
			 "BMP3:" + both.string()});
	vestrel::kit::Picture picture = LoadTopDown(both);
	const auto outcome = vestrel::DecodePicture(picture, {nullptr, vestrel::TextMode::Utf8, DecodeSettings::Still});
	EXPECT_TRUE(outcome.success());
	EXPECT_EQ(outcome.text, u"QR beside a broken PDF417");
	ASSERT_GE(outcome.points.size(), 4u);
	// The first four marks are the PDF417 corners: the start bar's left corners, the stop bar's right ones.
	const auto& p = outcome.points;
	// The marks end at the right edge of the stop pattern's wide first bar, and the 11 modules
	// after that bar are left out. A symbol of 120 modules gives (120 - 11) * 2 - 1 = 217 pixels
	// from the first pixel to the last; the - 1 is there because both ends are pixels, not edges.
	// Rows are 6 pixels high, so the height follows in the same way.
	const float width = float((columns - 11) * 2 - 1), height = float(rows * 6 - 1);
	// The marks run clockwise from the top left: 0 and 1 are the upper corners, 2 the lower right
	// and 3 the lower left.
	EXPECT_EQ(p[1].x - p[0].x, width);
	EXPECT_EQ(p[3].y - p[0].y, height);
	EXPECT_EQ(p[2].x, p[1].x);
	EXPECT_EQ(p[2].y, p[3].y);
	for (int k = 0; k < 4; ++k) {
		const auto& c = p[std::size_t(k)];
		// The 20 × 20 square spans x - 10 .. x + 9 and y - 10 .. y + 9.
		for (const auto& [dx, dy] : {std::pair{-10, -10}, std::pair{9, 9}, std::pair{0, 0}})
			EXPECT_EQ(picture.pixel(uint32_t(int(c.x) + dx), uint32_t(int(c.y) + dy)), vestrel::kMarkColour) << k;
	}
}

// The expected text is not written down here but read from the sample by a second decoder, so the
// sample can be replaced without editing the test, as long as its bytes are UTF-8 text.
TEST(Pdf417EndToEnd, SampleDecodesWithVestrelCliAsTheReaderLibraryReadsIt)
{
	const auto sample = SourceDir() / "samples/pdf417.bmp";
	// The reader library's own PDF417 reader, on the same grey picture, tells what the sample holds.
	const vestrel::kit::Picture picture = LoadTopDown(sample);
	std::vector<uint8_t> grey;
	for (uint32_t y = 0; y < picture.height(); ++y)
		for (uint32_t x = 0; x < picture.width(); ++x) {
			const vestrel::kit::Rgb c = picture.pixel(x, y);
			// The weights add up to 1024, so the shift by 10 brings the sum back to 0..255, and
			// white stays 255.
			grey.push_back(uint8_t((306 * c.red + 601 * c.green + 117 * c.blue) >> 10));
		}
	ZXing::DecodeHints hints;
	hints.setFormats(ZXing::BarcodeFormat::PDF417);
	const auto expected = ZXing::ReadBarcode(
		ZXing::ImageView(grey.data(), int(picture.width()), int(picture.height()), ZXing::ImageFormat::Lum), hints);
	ASSERT_TRUE(expected.isValid());
	const std::string text(expected.bytes().begin(), expected.bytes().end());
	ASSERT_FALSE(text.empty());

	std::string out;
	EXPECT_EQ(RunCapture({VESTREL_CLI, "--utf8", sample.string()}, out), 0);
	EXPECT_EQ(out, text + "\n");
}

} // namespace
