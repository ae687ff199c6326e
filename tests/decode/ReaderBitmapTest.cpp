// The black matrices made here against the reader library's own binarisers, and readings through them against
// the library's own reading, on symbols drawn by zint and spoilt by ImageMagick and on pictures without one.

#include "decode/ReaderBitmap.h"
#include "decode/BlackMatrix.h"
#include "decode/PatternRow.h"
#include "decode/RGBLuminanceSource.h"
#include "decode/ReaderStage.h"

#ifdef VESTREL_READER_INTERNALS
#include "decode/ReaderLibraryInternals.h"
#endif

#include "kit/BmpReader.h"
#include "support/Fixtures.h"

#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::Convert;
using testing_support::TempPath;
using testing_support::Zint;
using vestrel::Binarisation;

namespace {

// A grey image that owns its bytes, width * height of them with no gap between rows, and carries a
// name for the failure messages.
struct Picture
{
	std::string name;
	std::vector<uint8_t> grey;
	int width = 0;
	int height = 0;

	// The view only points into grey, so it must not outlive this object or a reallocation of the
	// vector.
	ZXing::ImageView View() const { return {grey.data(), width, height, ZXing::ImageFormat::Lum}; }
};

Picture Load(const std::string& name, const std::filesystem::path& bmp)
{
	const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(bmp);
	const vestrel::RGBLuminanceSource source(picture);
	const auto grey = source.luminances();
	// The greys are copied out here because the source is a local that ends with this function.
	return {name, {grey.begin(), grey.end()}, source.width(), source.height()};
}

/// A zint symbol spoilt by ImageMagick's operators, as a grey picture.
Picture Spoilt(const std::string& name, const std::vector<std::string>& zint, const std::vector<std::string>& spoil)
{
	const auto symbol = Zint(zint, TempPath(".png"));
	const auto out = TempPath(".bmp");
	// ImageMagick works through its arguments in order: the symbol is read, then the operators
	// change it, and the output comes last. TrueColor and BMP3 give a plain bitmap for LoadBmp.
	std::vector<std::string> args{symbol.string()};
	args.insert(args.end(), spoil.begin(), spoil.end());
	args.insert(args.end(), {"-type", "TrueColor", "BMP3:" + out.string()});
	Convert(args);
	return Load(name, out);
}

// Like Spoilt but without a symbol file, so the arguments must name their own image, with -size
// ahead of it.
Picture Drawn(const std::string& name, const std::vector<std::string>& draw)
{
	const auto out = TempPath(".bmp");
	std::vector<std::string> args = draw;
	args.insert(args.end(), {"-type", "TrueColor", "BMP3:" + out.string()});
	Convert(args);
	return Load(name, out);
}

// Drawn on the first call and kept, so the outside programs run once for all the tests. Callers
// that add pictures or change greys work on a copy.
const std::vector<Picture>& Pictures()
{
	static const std::vector<Picture> pictures = [] {
		// The exclamation mark forces 333 x 257 whatever the symbol's proportions. Multiplying by
		// the gradient leaves white at 96 on the dark end and 240 on the light end, and the seed
		// is set before the noise so that each run draws the same picture.
		const std::vector<std::string> shade{
			"-resize",    "333x257!", "(",        "-size",      "333x257", "gradient:#606060-#f0f0f0",
			")",          "-compose", "multiply", "-composite", "-seed",   "3",
			"-attenuate", "0.5",      "+noise",   "Gaussian"};
		// The sizes sit on the edges of the library's local binariser, which works in blocks of 8
		// and needs 40 pixels each way: 41 and 97 are each one pixel more than whole blocks, and
		// 39 is one too few.
		return std::vector<Picture>{
			Spoilt("QR Code in shade and noise", {"-b", "58", "--quietzones", "-d", "vestrel matrix"}, shade),
			Spoilt("Data Matrix, blurred", {"-b", "71", "--scale=4", "-d", "vestrel matrix"},
				   {"-bordercolor", "white", "-border", "20", "-blur", "0x1.5"}),
			Spoilt("PDF417 turned and tilted", {"-b", "55", "--scale=2", "-d", "vestrel matrix"},
				   {"-background", "white", "-rotate", "97"}),
			Spoilt("EAN-13 in shade", {"-b", "EANX", "--notext", "-d", "590123412345"}, shade),
			Spoilt("QR Code of 41 x 97 pixels, blocks overlapping at the edges",
				   {"-b", "58", "--quietzones", "-d", "a"}, {"-resize", "41x97!"}),
			Drawn("noise of 640 x 480", {"-size", "640x480", "xc:gray50", "-seed", "5", "+noise", "Random"}),
			Drawn("39 x 60: too small for blocks", {"-size", "39x60", "gradient:black-white"}),
			Drawn("flat grey: no contrast", {"-size", "100x100", "xc:gray60"}),
		};
	}();
	return pictures;
}

void ExpectSameMatrix(const std::shared_ptr<const ZXing::BitMatrix>& ours, const ZXing::BitMatrix* theirs,
					  const std::string& why)
{
	// Two nulls count as agreement. If just one side is null, the assertion leaves this helper
	// before either pointer is followed, but the calling test goes on.
	ASSERT_EQ(ours == nullptr, theirs == nullptr) << why;
	if (ours) {
		EXPECT_TRUE(*ours == *theirs) << why;
	}
}

} // namespace

TEST(BlackMatrix, AsTheLibrarysBinarisersMakeIt)
{
#ifndef VESTREL_READER_INTERNALS
	// The comparison needs the library's own binariser classes, so without their declarations the
	// test is reported as skipped and not as passed.
	GTEST_SKIP() << "the installed reader library's binarisers are not declared for this version";
#else
	for (const Picture& picture : Pictures()) {
		const vestrel::GrayImage grey{picture.grey.data(), uint32_t(picture.width), uint32_t(picture.height)};
		const ZXing::GlobalHistogramBinarizer global(picture.View());
		ExpectSameMatrix(vestrel::MakeBlackMatrix(grey, Binarisation::GlobalHistogram), global.getBitMatrix(),
						 picture.name + ", global histogram");
		const ZXing::HybridBinarizer local(picture.View());
		ExpectSameMatrix(vestrel::MakeBlackMatrix(grey, Binarisation::LocalAverage), local.getBitMatrix(),
						 picture.name + ", local average");
	}
#endif
}

TEST(LinePatternRow, AsTheLibrarysRowsEveryLineBothWays)
{
#ifndef VESTREL_READER_INTERNALS
	GTEST_SKIP() << "the installed reader library's binarisers are not declared for this version";
#else
	std::vector<Picture> pictures = Pictures();
	// Lines of 2 and 3 pixels, and lines that start and end dark.
	pictures.push_back({"2 x 3", {0, 255, 255, 0, 0, 255}, 2, 3});
	pictures.push_back({"3 x 2", {0, 255, 0, 10, 250, 20}, 3, 2});
	std::vector<uint16_t> ours, theirs;
	std::vector<uint8_t> scratch, column;
	for (const Picture& picture : pictures) {
		const ZXing::GlobalHistogramBinarizer library(picture.View());
		for (int turn : {0, 270}) {
			// Turned by 270 degrees, the columns become the lines, so the count and the length
			// change places.
			const int lines = turn ? picture.width : picture.height;
			const int length = turn ? picture.height : picture.width;
			for (int r = 0; r < lines; ++r) {
				const uint8_t* line = picture.grey.data() + std::size_t(r) * std::size_t(picture.width);
				if (turn) {
					column.clear();
					for (int y = 0; y < picture.height; ++y)
						column.push_back(picture.grey[std::size_t(y * picture.width + picture.width - 1 - r)]);
					line = column.data();
				}
				// Both rows start with the same three stale entries, so one side clearing or
				// keeping old content where the other does not shows up as a difference, also for
				// a line that is refused.
				ours.assign(3, 7);
				theirs.assign(3, 7);
				const bool read = vestrel::LinePatternRow(line, length, ours, scratch);
				ASSERT_EQ(read, library.getPatternRow(r, turn, theirs))
					<< picture.name << " turn " << turn << " line " << r;
				ASSERT_EQ(ours, theirs) << picture.name << " turn " << turn << " line " << r;
			}
		}
	}
#endif
}

TEST(ReadWithOwnMatrix, ReadsWhatTheLibraryReads)
{
	struct Settings
	{
		const char* name;
		ZXing::Binarizer binarizer;
		bool rotate;
	};
	const Settings settings[] = {{"global histogram", ZXing::Binarizer::GlobalHistogram, false},
								 {"local average, turned", ZXing::Binarizer::LocalAverage, true}};
	int read = 0;
	for (const Picture& picture : Pictures()) {
		for (const Settings& s : settings) {
			const std::string why = picture.name + ", " + s.name;
			const auto hints =
				ZXing::DecodeHints().setTryHarder(true).setTryRotate(s.rotate).setTryDownscale(false).setBinarizer(
					s.binarizer);
			const std::optional<Binarisation> own = vestrel::OwnBinarisation(picture.View(), hints);
			// The optional is dereferenced below, and a refusal here would mean that our own path
			// was never compared at all.
			ASSERT_TRUE(own.has_value()) << why;
			const ZXing::Result theirs = ZXing::ReadBarcode(picture.View(), hints);
			const vestrel::GrayImage grey{picture.grey.data(), uint32_t(picture.width), uint32_t(picture.height)};
			// Made when the readers ask, and made beforehand as the finder census makes it.
			for (auto matrix : {std::shared_ptr<const ZXing::BitMatrix>(), vestrel::MakeBlackMatrix(grey, *own)}) {
				// A null matrix leaves the making to the call; the second one was made with the
				// same binarisation that is passed here, and the two have to agree.
				const ZXing::Result ours = vestrel::ReadWithOwnMatrix(picture.View(), hints, *own, matrix);
				// Failed readings are compared too: where the library finds nothing, ours must
				// find nothing.
				ASSERT_EQ(ours.isValid(), theirs.isValid()) << why;
				EXPECT_EQ(ours.format(), theirs.format()) << why;
				EXPECT_EQ(ours.bytes(), theirs.bytes()) << why;
				EXPECT_EQ(ours.text(), theirs.text()) << why;
				EXPECT_TRUE(ours.position() == theirs.position()) << why;
			}
			// Counts the library's successes, once for each picture and setting, so eight pictures
			// and two settings give 16 at most.
			read += theirs.isValid();
		}
	}
	// The pictures must hold readable symbols for the comparison to show anything.
	EXPECT_GE(read, 6);
}

// The grey image let go between the 1-D and the 2-D readers: spoilt by the release, it must not be read after it,
// and the symbol is the one the library's order of readers gives, on a picture with a QR Code and an EAN-13.
TEST(ReadOneSymbol, LinearFirstThenTheGreyImageLetGo)
{
	const auto qr = Zint({"-b", "58", "--quietzones", "--scale=4", "-d", "vestrel both"}, TempPath(".png"));
	const auto ean = Zint({"-b", "EANX", "--notext", "--scale=2", "-d", "590123412345"}, TempPath(".png"));
	const auto both = TempPath(".bmp");
	// The two symbols are appended side by side, QR Code on the left, and centred on white because
	// their heights differ.
	Convert({qr.string(), ean.string(), "-background", "white", "-gravity", "center", "+append", "-type", "TrueColor",
			 "BMP3:" + both.string()});
	std::vector<Picture> pictures = Pictures();
	pictures.push_back(Load("a QR Code beside an EAN-13", both));
	int released = 0;
	for (const Picture& picture : pictures)
		for (const bool harder : {true, false}) {
			const std::string why = picture.name + (harder ? ", trying harder" : ", not trying harder");
			const auto hints =
				ZXing::DecodeHints().setTryHarder(harder).setTryRotate(false).setTryDownscale(false).setBinarizer(
					ZXing::Binarizer::GlobalHistogram);
			std::vector<vestrel::MarkedPoint> expectedPoints, points;
			// The reference reading gets no release callback, so its grey image stays whole
			// throughout.
			const auto expected = vestrel::ReadOneSymbol(picture.View(), hints, expectedPoints);
			// A copy of its own, since the callback overwrites the greys and the shared picture is
			// used again in the next round.
			Picture spoilt = picture;
			bool let = false;
			const auto symbol = vestrel::ReadOneSymbol(spoilt.View(), hints, points, [&] {
				// Filled in place, so the view handed over stays valid, but a reader that still
				// looked at the greys would find a flat image without a symbol.
				std::fill(spoilt.grey.begin(), spoilt.grey.end(), uint8_t(0x5a));
				let = true;
			});
			released += let;
			// A 1-D text is checked on the grey image afterwards: the 1-D readers' success keeps it.
			if (let && symbol) {
				// The symbol carries its format as text, which is turned back into the library's
				// value to test it against the set of linear codes.
				EXPECT_FALSE(ZXing::BarcodeFormats(ZXing::BarcodeFormat::LinearCodes)
								 .testFlag(ZXing::BarcodeFormatFromString(symbol->format)))
					<< why;
			}
			ASSERT_EQ(symbol.has_value(), expected.has_value()) << why;
			if (symbol) {
				EXPECT_EQ(symbol->format, expected->format) << why;
				EXPECT_EQ(symbol->bytes, expected->bytes) << why;
			}
			ASSERT_EQ(points.size(), expectedPoints.size()) << why;
			// Compared exactly, without a tolerance: letting the greys go must not move a point at
			// all. The equal sizes asserted above keep the index in range.
			for (std::size_t i = 0; i < points.size(); ++i) {
				EXPECT_EQ(points[i].x, expectedPoints[i].x) << why;
				EXPECT_EQ(points[i].y, expectedPoints[i].y) << why;
			}
			if (picture.name == "a QR Code beside an EAN-13") {
				ASSERT_TRUE(symbol) << why;
				// Both symbols can be read, so the format tells whose result wins: the QR Code
				// when trying harder, the EAN-13 otherwise.
				EXPECT_EQ(symbol->format, harder ? "QRCode" : "EAN-13") << why;
			}
		}
#ifdef VESTREL_READER_INTERNALS
	// Every reading in which the 1-D readers found nothing reaches the 2-D readers without the grey image.
	EXPECT_GT(released, 0);
#endif
}

TEST(ReadWithOwnMatrix, NotForViewsTheMatrixCannotBeMadeOf)
{
	// One buffer serves all the views: 50 x 50 RGB pixels take 7500 bytes, and 50 grey rows with a
	// stride of 60 take 3000, so none of them reaches past the end.
	std::vector<uint8_t> rgb(3 * 50 * 50, 128);
	const auto local = ZXing::DecodeHints().setBinarizer(ZXing::Binarizer::LocalAverage);
	EXPECT_FALSE(vestrel::OwnBinarisation({rgb.data(), 50, 50, ZXing::ImageFormat::RGB}, local));
	// Rows with a gap after them, and the downscaling path one symbol asks the library for.
	EXPECT_FALSE(vestrel::OwnBinarisation({rgb.data(), 50, 50, ZXing::ImageFormat::Lum, 60}, local));
	// This view is tightly packed grey and the binariser is unchanged, so the refusal comes from
	// the limit of one symbol.
	EXPECT_FALSE(vestrel::OwnBinarisation({rgb.data(), 50, 50, ZXing::ImageFormat::Lum},
										  ZXing::DecodeHints(local).setMaxNumberOfSymbols(1)));
	// Here the view is acceptable and no limit is set; a fixed threshold is neither the global
	// histogram nor the local average that MakeBlackMatrix is asked for above.
	EXPECT_FALSE(vestrel::OwnBinarisation({rgb.data(), 50, 50, ZXing::ImageFormat::Lum},
										  ZXing::DecodeHints().setBinarizer(ZXing::Binarizer::FixedThreshold)));
}
