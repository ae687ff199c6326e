// The still procedure must give exactly the results it always gave, whatever is done inside it for speed:
// every attempt's outcome, text, points and painted picture (marks included), and every grey image the
// decoder plug-in receives, on bitmaps of every kind the kit reads and of sizes around every scale's limits.
// The expected values were recorded from the procedure that loaded, flipped and marked a picture per attempt.
// VESTREL_WRITE_GOLDEN=FILE writes the values found in the form of the table (StillEquivalenceGolden.inc).

#include "BmpBytes.h"

#include "decode/DecoderPlugin.h"
#include "decode/StillDecode.h"
#include "decode/TextConversion.h"

#include "kit/BmpReader.h"
#include "support/Fixtures.h"
#include "support/PictureDigest.h"
#include "support/PluginCallLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

using namespace testing_support;
using kit_test::BmpParts;
using kit_test::Bytes;

namespace {

// ---- Pictures -------------------------------------------------------------------------------------------

/// A colour scene, row 0 at the top: B, G, R per pixel.
struct Scene
{
	uint32_t width = 0;
	uint32_t height = 0;
	std::vector<uint8_t> bgr;
	uint8_t* at(uint32_t x, uint32_t y) { return &bgr[(std::size_t{y} * width + x) * 3]; }
	const uint8_t* at(uint32_t x, uint32_t y) const { return &bgr[(std::size_t{y} * width + x) * 3]; }
};

/// Uneven light in three channels with a repeatable noise, like a photograph of paper.
Scene Backdrop(uint32_t width, uint32_t height, uint32_t seed)
{
	Scene s{width, height, std::vector<uint8_t>(std::size_t{width} * height * 3)};
	uint32_t state = seed * 2654435761u + 1;
	for (uint32_t y = 0; y < height; ++y)
		for (uint32_t x = 0; x < width; ++x) {
			state = state * 1664525u + 1013904223u;
			const int noise = int(state >> 27) - 16;
			const int light = 150 + int(70 * x / width) + int(25 * y / height);
			uint8_t* p = s.at(x, y);
			p[0] = uint8_t(std::clamp(light + noise - 12, 0, 255));
			p[1] = uint8_t(std::clamp(light + noise, 0, 255));
			p[2] = uint8_t(std::clamp(light + noise + 9, 0, 255));
		}
	return s;
}

/// Prints a zint symbol (dark pixels of its bitmap) onto the scene at (left, top), `scale` pixels per pixel.

/// Rows in file order (bottom-up), each padded to 4 bytes; `put` writes pixel x of scene row y.
Bytes FileRows(const Scene& s, int bitCount,
			   const std::function<void(uint8_t* row, uint32_t x, const uint8_t* bgr)>& put)
{
	const std::size_t rowBytes = ((std::size_t{s.width} * unsigned(bitCount) + 31) / 32) * 4;
	Bytes pixels(rowBytes * s.height, 0);
	for (uint32_t r = 0; r < s.height; ++r)
		for (uint32_t x = 0; x < s.width; ++x)
			put(&pixels[r * rowBytes], x, s.at(x, s.height - 1 - r));
	return pixels;
}

uint8_t Gray(const uint8_t* bgr)
{
	return uint8_t((bgr[0] + 2 * bgr[1] + bgr[2]) / 4);
}

/// The bitmap kinds the kit reads, each written from a scene.
enum class Kind { Bgr24, TopDown24, Bgra32, Masked565, Palette8, TopDown8, Rle8, Palette4, Rle4, Palette1 };

Bytes Encode(const Scene& s, Kind kind)
{
	BmpParts p;
	p.width = int32_t(s.width);
	p.height = int32_t(s.height);
	switch (kind) {
	case Kind::Bgr24:
	case Kind::TopDown24:
		p.bitCount = 24;
		p.pixels = FileRows(s, 24, [](uint8_t* row, uint32_t x, const uint8_t* c) { std::copy_n(c, 3, row + 3 * x); });
		break;
	case Kind::Bgra32:
		p.bitCount = 32;
		p.pixels = FileRows(s, 32, [](uint8_t* row, uint32_t x, const uint8_t* c) {
			std::copy_n(c, 3, row + 4 * x);
			row[4 * x + 3] = uint8_t(x * 7);
		});
		break;
	case Kind::Masked565:
		p.bitCount = 16;
		p.compression = 3;
		p.masks = {0xF800, 0x07E0, 0x001F};
		p.pixels = FileRows(s, 16, [](uint8_t* row, uint32_t x, const uint8_t* c) {
			const uint16_t v = uint16_t(((c[2] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[0] >> 3));
			row[2 * x] = uint8_t(v);
			row[2 * x + 1] = uint8_t(v >> 8);
		});
		break;
	case Kind::Palette8:
	case Kind::TopDown8:
	case Kind::Rle8:
		// Grays with a tint, and a few entries the file's data never use.
		p.bitCount = 8;
		for (int i = 0; i < 256; ++i)
			p.palette.push_back(vestrel::kit::Rgb{uint8_t(i), uint8_t(std::min(255, i + 6)), uint8_t(i * 7 / 8)});
		p.pixels = FileRows(s, 8, [](uint8_t* row, uint32_t x, const uint8_t* c) { row[x] = Gray(c); });
		break;
	case Kind::Palette4:
	case Kind::Rle4:
		p.bitCount = 4;
		for (int i = 0; i < 16; ++i)
			p.palette.push_back(vestrel::kit::Rgb{uint8_t(i * 17), uint8_t(i * 16), uint8_t(255 - (15 - i) * 15)});
		p.pixels = FileRows(s, 4, [](uint8_t* row, uint32_t x, const uint8_t* c) {
			row[x / 2] |= uint8_t((Gray(c) >> 4) << ((x & 1) ? 0 : 4));
		});
		break;
	case Kind::Palette1:
		p.bitCount = 1;
		p.palette = {vestrel::kit::Rgb{0, 0, 0}, vestrel::kit::Rgb{255, 255, 255}};
		p.pixels = FileRows(s, 1, [](uint8_t* row, uint32_t x, const uint8_t* c) {
			if (Gray(c) >= 100)
				row[x / 8] |= uint8_t(0x80 >> (x & 7));
		});
		break;
	}
	Bytes file = kit_test::BuildBmp(p);
	if (kind == Kind::TopDown24 || kind == Kind::TopDown8)
		file = kit_test::MakeTopDown(file);
	if (kind == Kind::Rle8 || kind == Kind::Rle4)
		file = kit_test::CompressRle(file);
	return file;
}

const std::vector<std::string> kQr{"-b", "58", "--quietzones", "-d", "Vestrel equivalence QR"};
const std::vector<std::string> kDataMatrix{"-b", "71", "--quietzones", "-d", "Equivalent DM"};
const std::vector<std::string> kPdf417{"-b", "55", "--quietzones", "--cols=3", "-d", "PDF417 equal"};
const std::vector<std::string> kEan13{"-b", "13", "--scale=0.5", "-d", "590123412345"};
const std::vector<std::string> kCode128{"-b", "20", "-d", "Same 128"};

/// What is printed on a scene: a symbol and its placement, or nothing. A damaged symbol has a band across
/// its middle painted over, so that it is found but cannot be read.
struct Symbol
{
	const std::vector<std::string>* zint = nullptr;
	uint32_t left = 0, top = 0, scale = 1;
	bool damaged = false;
};

struct Case
{
	const char* name;
	uint32_t width, height;
	Kind kind;
	Symbol symbol;
	bool plugin = false; ///< through the digest plug-in instead of the built-in engines
};

const Case kCases[] = {
	{"qr 24-bit", 300, 220, Kind::Bgr24, {&kQr, 80, 40, 2}},
	{"qr 24-bit top-down, odd width", 301, 221, Kind::TopDown24, {&kQr, 90, 30, 2}},
	{"qr 32-bit with alpha", 250, 200, Kind::Bgra32, {&kQr, 60, 30, 2}},
	{"qr 16-bit 5-6-5 masks", 250, 200, Kind::Masked565, {&kQr, 50, 40, 2}},
	{"data matrix 8-bit, odd sizes", 203, 151, Kind::Palette8, {&kDataMatrix, 40, 20, 3}},
	{"qr 8-bit top-down", 200, 170, Kind::TopDown8, {&kQr, 30, 20, 2}},
	{"qr rle8", 210, 180, Kind::Rle8, {&kQr, 40, 30, 2}},
	{"code 128 4-bit", 333, 100, Kind::Palette4, {&kCode128, 20, 10, 1}},
	{"code 128 rle4", 333, 100, Kind::Rle4, {&kCode128, 20, 10, 1}},
	{"ean-13 1-bit, read at x1 only", 260, 90, Kind::Palette1, {&kEan13, 30, 5, 1}},
	{"pdf417 24-bit", 560, 160, Kind::Bgr24, {&kPdf417, 20, 30, 2}},
	{"pdf417 1-bit", 541, 130, Kind::Palette1, {&kPdf417, 17, 20, 2}},
	{"pdf417 damaged", 560, 160, Kind::Bgr24, {&kPdf417, 20, 30, 2, true}},
	{"no symbol 24-bit", 320, 240, Kind::Bgr24, {}},
	{"qr 8-bit, rows read straight from the file", 410, 300, Kind::Palette8, {&kQr, 150, 60, 2}},
	{"qr 8-bit top-down, rows read straight from the file", 403, 301, Kind::TopDown8, {&kQr, 100, 90, 2}},
	{"no symbol 4-bit, rows read straight from the file", 509, 270, Kind::Palette4, {}},
	{"no symbol 1-bit, rows read straight from the file", 1203, 450, Kind::Palette1, {}},
	{"no symbol 8-bit", 97, 61, Kind::Palette8, {}},
	{"12 wide: x0.08 refused", 12, 40, Kind::Bgr24, {}},
	{"13 wide 4-bit", 13, 13, Kind::Palette4, {}},
	{"3 x 3: x0.3 refused", 3, 3, Kind::Bgr24, {}},
	{"1 x 1 1-bit", 1, 1, Kind::Palette1, {}},
	{"4 x 7 rle4", 4, 7, Kind::Rle4, {}},
	{"plug-in 24-bit", 300, 220, Kind::Bgr24, {&kQr, 80, 40, 2}, true},
	{"plug-in 8-bit top-down", 37, 23, Kind::TopDown8, {}, true},
	{"plug-in 1-bit", 29, 17, Kind::Palette1, {}, true},
	{"plug-in 4-bit rle", 31, 9, Kind::Rle4, {}, true},
	{"plug-in 32-bit, 12 wide", 12, 40, Kind::Bgra32, {}, true},
	{"plug-in 16-bit", 45, 33, Kind::Masked565, {}, true},
};

void Print(Scene& scene, const Symbol& what)
{
	const vestrel::kit::Picture symbol = vestrel::kit::LoadBmp(Zint(*what.zint, TempPath(".bmp")));
	ASSERT_FALSE(symbol.empty());
	const uint32_t width = symbol.width() * what.scale, height = symbol.height() * what.scale;
	for (uint32_t y = 0; y < height; ++y)
		for (uint32_t x = 0; x < width; ++x) {
			if (what.left + x >= scene.width || what.top + y >= scene.height)
				continue;
			uint8_t* p = scene.at(what.left + x, what.top + y);
			if (what.damaged && x > width / 3 && x < width * 2 / 3 && y > height / 3 && y < height * 2 / 3) {
				p[0] = p[1] = p[2] = 200;
				continue;
			}
			const vestrel::kit::Rgb c = symbol.pixel(x / what.scale, symbol.height() - 1 - y / what.scale);
			if (c.red + c.green + c.blue < 384) {
				p[0] = uint8_t(p[0] / 6 + 10);
				p[1] = uint8_t(p[1] / 6 + 12);
				p[2] = uint8_t(p[2] / 6 + 8);
			}
		}
}

struct Golden
{
	const char* name;
	const char* record;
};

const Golden kGolden[] = {
#include "StillEquivalenceGolden.inc"
};

std::string Points(const std::vector<vestrel::MarkedPoint>& points)
{
	std::ostringstream out;
	for (const auto& p : points)
		out << " (" << p.x << "," << p.y << ")";
	return out.str();
}

std::string RunCase(const Case& c)
{
	Scene scene = Backdrop(c.width, c.height, c.width * 31 + c.height);
	if (c.symbol.zint)
		Print(scene, c.symbol);
	const auto file = TempPath(".bmp");
	WriteFile(file, Encode(scene, c.kind));

	const PluginCallLog log;
	const vestrel::DecoderPlugin plugin =
		c.plugin ? vestrel::DecoderPlugin::LoadFrom(PLUGIN_DIR_DIGEST) : vestrel::DecoderPlugin();
	EXPECT_EQ(bool(plugin), c.plugin);
	std::string record;
	const vestrel::StillResult result = vestrel::DecodeStillFile(
		file, {plugin.entry(), vestrel::TextMode::Utf8},
		[&](int attempt, const vestrel::DecodeOutcome& outcome, const vestrel::kit::Picture& picture) {
			record += std::to_string(attempt) + (outcome.success() ? " ok " : " no ") + PictureDigest(picture) +
					  Points(outcome.points) + " [" + vestrel::WideToUtf8(outcome.text) + "]\n";
		});
	record += "result " + std::to_string(result.attempt) + (result.outcome.success() ? " ok" : " no") +
			  Points(result.outcome.points) + " [" + vestrel::WideToUtf8(result.outcome.text) + "]\n";
	// Without anyone to paint the pictures (the command line), the outcome is the same.
	const vestrel::StillResult unpainted = vestrel::DecodeStillFile(file, {plugin.entry(), vestrel::TextMode::Utf8});
	EXPECT_EQ(unpainted.attempt, result.attempt);
	EXPECT_EQ(unpainted.outcome.success(), result.outcome.success());
	EXPECT_EQ(unpainted.outcome.text, result.outcome.text);
	EXPECT_EQ(Points(unpainted.outcome.points), Points(result.outcome.points));
	for (const std::string& call : log.calls())
		record += "plugin " + call + "\n";
	return record;
}

// The recorded values of a case; null when the table has none.
const char* Expected(const char* name)
{
	for (const Golden& g : kGolden)
		if (std::string_view(g.name) == name)
			return g.record;
	return nullptr;
}

// Writes the values found as the table's include file.
void WriteGolden(const char* path, const std::vector<std::pair<const char*, std::string>>& found)
{
	std::ofstream out(path);
	for (const auto& [name, record] : found) {
		out << "{\"" << name << "\",\n";
		std::string line;
		for (const char ch : record) {
			if (ch == '"' || ch == '\\')
				line += '\\';
			if (ch == '\n') {
				out << " \"" << line << "\\n\"\n";
				line.clear();
			} else {
				line += ch;
			}
		}
		out << "},\n";
	}
}

} // namespace

TEST(StillEquivalence, EveryAttemptAsRecorded)
{
	std::vector<std::pair<const char*, std::string>> found;
	for (const Case& c : kCases) {
		SCOPED_TRACE(c.name);
		found.emplace_back(c.name, RunCase(c));
		const char* expected = Expected(c.name);
		if (!expected)
			ADD_FAILURE() << "no recorded values";
		else
			EXPECT_EQ(found.back().second, expected);
	}
	if (const char* path = std::getenv("VESTREL_WRITE_GOLDEN"))
		WriteGolden(path, found);
}
