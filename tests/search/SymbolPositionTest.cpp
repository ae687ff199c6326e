// Where the search says a symbol lies, against the picture zint drew: a 1-D symbol's bars to their full height (never
// the text under them), a PDF417 to its picture's edges, a matrix symbol's corners on the pixel grid's edges as
// ZXingReader reports them; and a tilted 1-D symbol's quadrilateral round the middle of its bars, on them.

#include "search/FindInInput.h"

#include "kit/formats/PictureFile.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

/// A picture's dark pixels, row 0 at the top.
struct Dark
{
	uint32_t width = 0;
	uint32_t height = 0;
	std::vector<bool> pixels;
	bool at(uint32_t x, uint32_t y) const { return pixels[std::size_t{y} * width + x]; }
};

Dark DarkOf(const std::filesystem::path& png)
{
	const std::vector<unsigned char> bytes = ReadFile(png);
	const vestrel::kit::LoadedPicture loaded = vestrel::kit::LoadPicture(bytes);
	const vestrel::kit::Picture& picture = loaded.picture;
	Dark dark{picture.width(), picture.height(), {}};
	for (uint32_t y = 0; y < dark.height; ++y)
		for (uint32_t x = 0; x < dark.width; ++x) {
			const vestrel::kit::Rgb c = picture.pixel(x, dark.height - 1 - y); // stored rows run bottom-up
			dark.pixels.push_back(c.red + c.green + c.blue < 3 * 128);
		}
	return dark;
}

/// The box of the dark pixels: first and last column and row that hold one.
struct Box
{
	double left = 1e9, top = 1e9, right = -1, bottom = -1;
};

Box DarkBox(const Dark& dark)
{
	Box box;
	for (uint32_t y = 0; y < dark.height; ++y)
		for (uint32_t x = 0; x < dark.width; ++x)
			if (dark.at(x, y))
				box = {std::min(box.left, double(x)), std::min(box.top, double(y)), std::max(box.right, double(x)),
					   std::max(box.bottom, double(y))};
	return box;
}

std::vector<vestrel::MarkedPoint> PointsFound(const std::filesystem::path& png, bool tryRotate = false)
{
	vestrel::SearchOptions options;
	options.tryRotate = tryRotate;
	options.decode.choices.thorough = true; // as vestrel-cli, the library and the window search
	const vestrel::SearchResult found = vestrel::FindInFile(png.string(), options);
	if (found.symbols.size() != 1)
		return {};
	return found.symbols[0].points;
}

/// What the points should surround.
enum class Expected {
	Bars,  ///< the dark box of the symbol drawn without its text (and an EAN's guard bars as long as the rest)
	Whole, ///< the dark box of the picture zint drew
	Edges, ///< the dark box's pixel edges: right and bottom one further
};

struct Case
{
	const char* name;
	std::vector<std::string> zint;
	Expected expected;
	double tolerance;                 ///< pixels
	int turn = 0;                     ///< degrees clockwise, found with --try-rotate
	std::vector<std::string> spoil{}; ///< ImageMagick's changes to the drawing that leave its geometry
};

void PrintTo(const Case& c, std::ostream* os)
{
	*os << c.name;
}

class SymbolPosition : public testing::TestWithParam<Case>
{
};

TEST_P(SymbolPosition, PointsSurroundTheSymbolZintDrew)
{
	const Case& c = GetParam();
	const std::filesystem::path png = Zint(c.zint, TempPath(".png"));
	std::filesystem::path bare = TempPath(".png");
	Convert({png.string(), bare.string()});
	if (c.expected == Expected::Bars) {
		// On a canvas as large as the drawing with its text, so that the bars lie where they lie there.
		std::vector<std::string> args = c.zint;
		args.insert(args.end(), {"--notext", "--guarddescent=0"});
		bare = Zint(args, TempPath(".png"));
		const Dark drawn = DarkOf(png);
		Convert({bare.string(), "-background", "white", "-extent",
				 std::to_string(drawn.width) + "x" + std::to_string(drawn.height), bare.string()});
	}
	if (c.turn != 0)
		for (const std::filesystem::path& picture : {png, bare})
			Convert({picture.string(), "-rotate", std::to_string(c.turn), picture.string()});
	if (!c.spoil.empty()) {
		std::vector<std::string> args{png.string()};
		args.insert(args.end(), c.spoil.begin(), c.spoil.end());
		args.push_back(png.string());
		Convert(args);
	}
	Box box = DarkBox(DarkOf(bare));
	if (c.expected == Expected::Edges)
		box.right += 1, box.bottom += 1;

	const std::vector<vestrel::MarkedPoint> points = PointsFound(png, c.turn != 0);
	ASSERT_EQ(points.size(), 4u);
	// Each point on a corner of the box, and every corner taken.
	const double corners[4][2] = {
		{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
	std::vector<bool> taken(4);
	for (const vestrel::MarkedPoint& p : points) {
		bool near = false;
		for (std::size_t i = 0; i < 4 && !near; ++i)
			if (!taken[i] && std::abs(p.x - corners[i][0]) <= c.tolerance &&
				std::abs(p.y - corners[i][1]) <= c.tolerance)
				taken[i] = near = true;
		EXPECT_TRUE(near) << p.x << "," << p.y << " is on no corner of " << box.left << "," << box.top << " "
						  << box.right << "," << box.bottom;
	}
}

INSTANTIATE_TEST_SUITE_P(
	Zint, SymbolPosition,
	testing::Values(
		Case{"Code128", {"--barcode=20", "--height=50", "--data=HELLO123"}, Expected::Bars, 1},
		Case{"Code128Scale3QuietZones",
			 {"--barcode=20", "--scale=3", "--quietzones", "--data=POS123"},
			 Expected::Bars,
			 1},
		Case{"Code128Upright", {"--barcode=20", "--height=40", "--data=VERT"}, Expected::Bars, 1, 90},
		Case{"PDF417Upright", {"--barcode=55", "--data=PDF417 upright"}, Expected::Whole, 1, 270},
		Case{"QRCodeUpright", {"--barcode=58", "--quietzones", "--data=QR upright"}, Expected::Edges, 0, 90},
		Case{"EAN13", {"--barcode=13", "--data=590123412345"}, Expected::Bars, 1},
		Case{"ITF", {"--barcode=3", "--data=12345678"}, Expected::Bars, 1},
		Case{"UPCA", {"--barcode=34", "--data=01234567890"}, Expected::Bars, 1},
		Case{"UPCE", {"--barcode=37", "--scale=2", "--data=0123456"}, Expected::Bars, 1},
		Case{"PDF417", {"--barcode=55", "--data=PDF417 TEST DATA 12345"}, Expected::Whole, 1},
		Case{"PDF417Scale3", {"--barcode=55", "--scale=3", "--data=PDF417 position data"}, Expected::Whole, 1},
		Case{"QRCode", {"--barcode=58", "--quietzones", "--data=QRTEST"}, Expected::Edges, 0},
		Case{"QRCodeScale3",
			 {"--barcode=58", "--scale=3", "--quietzones", "--data=https://example.com/q"},
			 Expected::Edges,
			 0},
		Case{"DataMatrix", {"--barcode=71", "--quietzones", "--data=DMTEST"}, Expected::Edges, 0},
		Case{"Code128Inverted", {"--barcode=20", "--quietzones", "--data=DARK"}, Expected::Bars, 1, 0, {"-negate"}},
		Case{"PDF417Inverted", {"--barcode=55", "--data=PDF417 dark"}, Expected::Whole, 1, 0, {"-negate"}},
		Case{"EAN13Blurred",
			 {"--barcode=13", "--scale=2", "--data=590123412345"},
			 Expected::Bars,
			 1,
			 0,
			 {"-blur", "0x2"}},
		Case{"ITFNoisy",
			 {"--barcode=3", "--scale=2", "--quietzones", "--data=12345678"},
			 Expected::Bars,
			 1,
			 0,
			 {"-seed", "1", "-attenuate", "0.6", "+noise", "Gaussian"}}),
	[](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

/// Twice the signed area of triangle a, b, c.
double Cross(vestrel::MarkedPoint a, vestrel::MarkedPoint b, double x, double y)
{
	return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

TEST(SymbolPosition, TiltedBarsAreSurroundedNotPassed)
{
	// The same canvas with and without the text, turned alike: the second shows where the bars are.
	const std::vector<std::string> zint{"--barcode=20", "--height=50", "--data=HELLO123"};
	const std::filesystem::path drawn = Zint(zint, TempPath(".png"));
	std::vector<std::string> bare = zint;
	bare.push_back("--notext");
	const std::filesystem::path bars = Zint(bare, TempPath(".png"));
	const Dark whole = DarkOf(drawn);
	const std::string canvas = std::to_string(whole.width) + "x" + std::to_string(whole.height);
	const std::filesystem::path tilted = TempPath(".png"), tiltedBars = TempPath(".png");
	for (const auto& [from, to] : {std::pair{drawn, tilted}, std::pair{bars, tiltedBars}})
		Convert({from.string(), "-background", "white", "-extent", canvas, "-bordercolor", "white", "-border", "20",
				 "-rotate", "10", to.string()});

	const std::vector<vestrel::MarkedPoint> points = PointsFound(tilted);
	ASSERT_EQ(points.size(), 4u);
	const Dark dark = DarkOf(tiltedBars);
	double sum = 0, middleX = 0, middleY = 0;
	for (uint32_t y = 0; y < dark.height; ++y)
		for (uint32_t x = 0; x < dark.width; ++x)
			if (dark.at(x, y))
				sum += 1, middleX += x, middleY += y;
	middleX /= sum, middleY /= sum;
	// Inside: the middle of the bars on the same side of every edge.
	double area = 0;
	int left = 0;
	for (std::size_t i = 0; i < 4; ++i) {
		const vestrel::MarkedPoint a = points[i], b = points[(i + 1) % 4];
		left += Cross(a, b, middleX, middleY) > 0;
		area += a.x * b.y - b.x * a.y;
	}
	EXPECT_TRUE(left == 0 || left == 4) << "the bars' middle " << middleX << "," << middleY << " is outside";
	// Not a line: at least half of what the bars cover (246 × 100 before turning).
	EXPECT_GE(std::abs(area) / 2, 0.5 * 246 * 100);
	// On the bars: a dark pixel of the bars within 2 pixels of every corner, none out in the text or the margin.
	for (const vestrel::MarkedPoint& p : points) {
		bool onBars = false;
		for (int dy = -2; dy <= 2; ++dy)
			for (int dx = -2; dx <= 2; ++dx) {
				const int x = int(std::lround(p.x)) + dx, y = int(std::lround(p.y)) + dy;
				onBars |= x >= 0 && y >= 0 && x < int(dark.width) && y < int(dark.height) &&
						  dark.at(uint32_t(x), uint32_t(y));
			}
		EXPECT_TRUE(onBars) << p.x << "," << p.y;
	}
}

} // namespace
