// Button 1000 with real picture files: the chooser, the five attempts, the status and result shown,
// and the picture left in the picture area.

#include "GuiTest.h"

#include "app/PictureArea.h"
#include "app/PictureImage.h"
#include "decode/StillDecode.h"
#include "decode/TextConversion.h"
#include "kit/BmpReader.h"
#include "res/Resource.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

using namespace vestrel::res;
using app_test::Click;
using app_test::TestDialog;
using app_test::TextOf;
using testing_support::SourceDir;

namespace {

// Statuses are compared as whole strings, so any change to the wording or the dots in the window
// has to be repeated here. In the tests below, a click first shows this text and then an empty
// status, before anything about the file itself.
const QString kStopping = QStringLiteral("正在停止摄像头解码 .....");
const QString kDecoded = QStringLiteral("解码成功");
const QString kNotFound = QStringLiteral("未找到二维码/条形码");
const QString kNoFile = QStringLiteral("未选择文件");

QString Sample(const char* name)
{
	return QString::fromStdString((SourceDir() / "samples" / name).string());
}

/// The dialog with its chooser answering `path`, counting how often it was asked.
struct StillDialog : TestDialog
{
	// An empty path stands for a chooser that was cancelled. The lambda holds a pointer to this
	// dialog, so the dialog has to stay where it was built while the chooser can still be asked.
	explicit StillDialog(QString path)
	{
		// The path is copied into the lambda, as the constructor's argument is gone by the time of
		// the click. A test that puts another function in m_chooseFile also stops the counting in
		// `choices`.
		m_chooseFile = [this, path](QWidget* parent) {
			++choices;
			EXPECT_EQ(parent, this);
			return path;
		};
	}
	int choices = 0;
};

/// What the still procedure itself leaves: the last attempt's outcome and picture.
struct Expected
{
	// Overwritten by each attempt, so what remains is the outcome of the last one.
	vestrel::DecodeOutcome outcome;
	int attempts = 0;
	QImage picture;
};

// Runs the procedure without a window, to have something to hold the dialog against. The value is
// complete on return because the callback runs during DecodeStillFile. With no callback at all,
// attempts stays 0 and the picture null.
Expected RunStill(const QString& path)
{
	Expected expected;
	vestrel::DecodeStillFile(path.toStdString(), {nullptr, vestrel::TextMode::Ansi},
							 [&](int, const vestrel::DecodeOutcome& outcome, const vestrel::kit::Picture& picture) {
								 ++expected.attempts;
								 expected.outcome = outcome;
								 // The marks are drawn from this attempt's own points. Converting
								 // inside the callback keeps a separate image after the references
								 // it was handed have ended.
								 expected.picture = vestrel::ToQImageWithMarks(picture, outcome.points);
							 });
	return expected;
}

/// The bounding box of the pixels in the mark colour inside `within`; empty when there are none.
QRect MarkBox(const QImage& image, const QRect& within)
{
	// Both sides are masked to red, green and blue when compared, so the alpha byte, which may
	// differ between a loaded picture and a grabbed widget, has no say.
	const QRgb mark = qRgb(vestrel::kMarkColour.red, vestrel::kMarkColour.green, vestrel::kMarkColour.blue);
	// Uniting a null rectangle with a pixel gives that pixel, so no special case is needed for the
	// first hit. Marks at (3,5) and (7,2) give left 3, top 2, right 7 and bottom 5.
	QRect box;
	// right() and bottom() of a QRect are the last pixels inside it, hence `<=`. For an empty
	// rectangle they lie before left() and top(), and the loops do nothing.
	for (int y = within.top(); y <= within.bottom(); ++y)
		for (int x = within.left(); x <= within.right(); ++x)
			if ((image.pixel(x, y) & RGB_MASK) == (mark & RGB_MASK))
				box |= QRect(x, y, 1, 1);
	return box;
}

/// The shown marks lie where the picture's marks lie, scaled and moved as the picture is: none is cut off.
void ExpectMarksFollow(vestrel::PictureArea& area, const char* name)
{
	const QImage& picture = area.picture();
	const QRect marks = MarkBox(picture, picture.rect());
	// Without marks in the picture there would be nothing to follow. A failed ASSERT leaves only
	// this helper, and the calling test goes on.
	ASSERT_FALSE(marks.isEmpty()) << name;
	const QRect drawn = area.drawnRect();
	// The search is kept to the drawn picture, so that pixels of the same colour elsewhere in the
	// widget cannot widen the box.
	const QRect shown = MarkBox(area.grab().toImage(), drawn);
	// One factor, taken from the widths, serves both directions. A picture stretched out of
	// proportion would therefore miss the expected top or bottom.
	const double scale = double(drawn.width()) / picture.width();
	// The last marked pixel is turned into the edge after it before scaling, and back again
	// afterwards. With scale 0.5, drawn left 10 and marks from x 40 to 79, the expected span is 10
	// + 20 = 30 to 10 + 40 - 1 = 49, which is 20 columns for 40.
	const QRect expected(QPoint(drawn.left() + int(marks.left() * scale), drawn.top() + int(marks.top() * scale)),
						 QPoint(drawn.left() + int((marks.right() + 1) * scale) - 1,
								drawn.top() + int((marks.bottom() + 1) * scale) - 1));
	// One pixel for rounding, plus the number of picture pixels that share one shown pixel. Scale
	// 0.5 allows 1 + 2 = 3, while scale 2 allows 1 + 0 = 1.
	const int slack = 1 + int(1 / scale);
	// Each edge is compared by itself, so a mark cut off on one side fails even when the other
	// three sides fit.
	EXPECT_NEAR(shown.left(), expected.left(), slack) << name;
	EXPECT_NEAR(shown.right(), expected.right(), slack) << name;
	EXPECT_NEAR(shown.top(), expected.top(), slack) << name;
	EXPECT_NEAR(shown.bottom(), expected.bottom(), slack) << name;
}

// Compares the window with a direct run of the still procedure on the same file: text, number of
// attempts and painted pixels. It shows that the two agree, not that the text is right, so its
// callers check the text separately.
void ExpectShowsDecodedSample(const char* name)
{
	StillDialog dialog(Sample(name));
	const Expected expected = RunStill(Sample(name));
	ASSERT_TRUE(expected.outcome.success()) << name;
	// Drops whatever was recorded while the dialog was set up, so that the list compared below
	// belongs to this click alone.
	dialog.shownStatuses.clear();
	// The decode runs on a worker, yet the checks below read its final state at once. They depend
	// on Click coming back only after the decode has ended.
	Click(dialog, IDC_BUTTON_DECODE_IMAGE);

	EXPECT_EQ(dialog.choices, 1);
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), kDecoded);
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QString::fromStdU16String(vestrel::DesignText(expected.outcome)));
	// Builds the full sequence of statuses. With three attempts it is the stopping text, an empty
	// text, "not found" twice and then "decoded".
	QStringList statuses{kStopping, QString()};
	// Starts at 1 because the last attempt succeeded and shows kDecoded instead.
	for (int i = 1; i < expected.attempts; ++i)
		statuses << kNotFound;
	statuses << kDecoded;
	EXPECT_EQ(dialog.shownStatuses, statuses);

	// The picture of the successful attempt, marks included, shown whole.
	const vestrel::PictureArea* area = dialog.pictureArea();
	// Pixel for pixel, so a mark that is missing or displaced in the window's copy fails here.
	EXPECT_EQ(area->picture(), expected.picture);
	EXPECT_TRUE(app_test::ShownWhole(*area));
}

} // namespace

TEST(StillDecode, QrCodeSampleShowsItsTextAndMarkedPicture)
{
	ExpectShowsDecodedSample("qrcode.bmp");
	StillDialog dialog(Sample("qrcode.bmp"));
	Click(dialog, IDC_BUTTON_DECODE_IMAGE);
	// The literal pins the text itself. The comparison above would also pass if the window and the
	// procedure were wrong in the same way.
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QStringLiteral("Vestrel reads QR Codes: https://example.com/vestrel"));
}

TEST(StillDecode, Ean13SampleShowsItsDigits)
{
	ExpectShowsDecodedSample("ean13.bmp");
	StillDialog dialog(Sample("ean13.bmp"));
	Click(dialog, IDC_BUTTON_DECODE_IMAGE);
	const QString digits = TextOf(dialog, IDC_EDIT_RESULT);
	// Needed beside the digit check, since all_of is true for an empty string.
	EXPECT_EQ(digits.size(), 13);
	EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })) << digits.toStdString();
}

TEST(StillDecode, DeclaredCharacterSetWinsOverTheUtf8Box)
{
	const std::string text = "中文测试 Grüße";
	// `--eci` writes a character set declaration into the symbol. The second symbol holds the same
	// text as plain bytes, so the declaration is what sets the two files apart.
	const auto declared =
		testing_support::Zint({"-b", "58", "--eci=26", "-d", text}, testing_support::TempPath(".bmp"));
	const auto undeclared =
		testing_support::Zint({"-b", "58", "--binary", "-d", text}, testing_support::TempPath(".bmp"));
	const QString real = QString::fromStdString(text);
	// Undeclared UTF-8 bytes with the box clear: whatever the legacy code page makes of them.
	const QString ansi = QString::fromStdU16String(vestrel::AnsiToWide(text));
	// On a system whose legacy code page is UTF-8 both readings would be equal, and the last case
	// could no longer tell a clear box from a ticked one.
	ASSERT_NE(ansi, real);
	struct Case
	{
		std::filesystem::path file;
		bool ticked;
		QString shown;
	};
	// The declared symbol gives the real text with the box ticked or clear. The undeclared one
	// follows the box, which shows that the box does work when nothing overrides it.
	for (const Case& c : {Case{declared, false, real}, Case{declared, true, real}, Case{undeclared, true, real},
						  Case{undeclared, false, ansi}}) {
		StillDialog dialog(QString::fromStdString(c.file.string()));
		dialog.m_bUtf8 = c.ticked;
		// Carries the member's value to the check box. It has to come before the click, which
		// would otherwise run with the box as it was.
		dialog.UpdateData(false);
		Click(dialog, IDC_BUTTON_DECODE_IMAGE);
		EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), kDecoded);
		EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), c.shown) << c.file << (c.ticked ? " ticked" : " clear");
	}
}

TEST(StillDecode, CancellingTheChooserKeepsResultAndPicture)
{
	StillDialog dialog(Sample("qrcode.bmp"));
	// A first successful decode fills both the result and the picture. Without it, "unchanged"
	// would only mean that both are still empty.
	Click(dialog, IDC_BUTTON_DECODE_IMAGE);
	const QString result = TextOf(dialog, IDC_EDIT_RESULT);
	const QImage picture = dialog.pictureArea()->picture();
	ASSERT_FALSE(result.isEmpty());

	// A null string is the chooser's answer for a cancel. This replaces the counting chooser of
	// StillDialog.
	dialog.m_chooseFile = [](QWidget*) { return QString(); };
	dialog.shownStatuses.clear();
	Click(dialog, IDC_BUTTON_DECODE_IMAGE);
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), kNoFile);
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), result);
	EXPECT_EQ(dialog.pictureArea()->picture(), picture);
	// The extra parentheses keep the commas of the braced list from being read as separate macro
	// arguments.
	EXPECT_EQ(dialog.shownStatuses, (QStringList{kStopping, QString(), kNoFile}));
}

TEST(StillDecode, FilesThatAreNoPictureSayWhyAndPaintNothing)
{
	// Once every one of these ended with "nothing found" after five attempts; a PNG is now read (the
	// window tests cover every format), and a file that gives no picture says why without an attempt.
	const auto empty = testing_support::TempPath(".bmp");
	testing_support::WriteFile(empty, {});
	// Only a path: nothing is written there, which makes this the unreadable file, while the one
	// above exists with zero bytes.
	const auto missing = testing_support::TempPath(".bmp");
	const struct
	{
		std::filesystem::path file;
		QString status;
	} cases[] = {{empty, QStringLiteral("不是图片，或图片已损坏")}, {missing, QStringLiteral("无法读取文件")}};
	for (const auto& c : cases) {
		// Each case starts from a decoded sample, so there is a result to be cleared and a picture
		// to be kept. This differs from a cancelled chooser, which leaves the result alone.
		StillDialog dialog(Sample("qrcode.bmp"));
		Click(dialog, IDC_BUTTON_DECODE_IMAGE);
		const QImage previous = dialog.pictureArea()->picture();
		dialog.m_chooseFile = [&](QWidget*) { return QString::fromStdString(c.file.string()); };
		dialog.shownStatuses.clear();
		Click(dialog, IDC_BUTTON_DECODE_IMAGE);
		EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), c.status) << c.file;
		EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QString()) << c.file;
		// No "not found" stands between the empty status and the reason, which shows that no
		// attempt was made.
		EXPECT_EQ(dialog.shownStatuses, (QStringList{kStopping, QString(), c.status}));
		// Nothing was painted, so the area still shows what it showed.
		EXPECT_EQ(dialog.pictureArea()->picture(), previous) << c.file;
	}
	const auto png = testing_support::Zint({"-b", "58", "-d", "not a bitmap"}, testing_support::TempPath(".png"));
	StillDialog dialog(QString::fromStdString(png.string()));
	Click(dialog, IDC_BUTTON_DECODE_IMAGE);
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), kDecoded);
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QStringLiteral("not a bitmap"));
}

TEST(StillDecode, WideTallAndSquarePicturesShowWholeWithTheirMarksAtEverySize)
{
	using testing_support::Convert;
	using testing_support::TempPath;
	const auto code128 =
		testing_support::Zint({"-b", "20", "--scale=2", "-d", "VESTREL-WIDE-0123456789"}, TempPath(".png"));
	const auto qr = testing_support::Zint({"-b", "58", "--scale=4", "-d", "Vestrel square"}, TempPath(".png"));
	const struct
	{
		const char* name;
		std::filesystem::path symbol;
		// Convert options that give the symbol its outline. The tall one is centred on a white 208
		// × 832 canvas, four times as high as wide.
		std::vector<std::string> shape;
		QString text;
	} cases[] = {
		{"wide", code128, {"-bordercolor", "white", "-border", "20"}, QStringLiteral("VESTREL-WIDE-0123456789")},
		{"tall",
		 qr,
		 {"-gravity", "center", "-background", "white", "-extent", "208x832"},
		 QStringLiteral("Vestrel square")},
		{"square", qr, {"-bordercolor", "white", "-border", "20"}, QStringLiteral("Vestrel square")},
	};
	for (const auto& c : cases) {
		// 24 bits, so that the marks keep their colour in the picture itself.
		const auto file = TempPath(".bmp");
		// Order matters to ImageMagick: the input comes first, then the operations on it, then the
		// output name.
		std::vector<std::string> args{c.symbol.string()};
		args.insert(args.end(), c.shape.begin(), c.shape.end());
		args.insert(args.end(), {"-type", "TrueColor", "BMP3:" + file.string()});
		Convert(args);
		StillDialog dialog(QString::fromStdString(file.string()));
		Click(dialog, IDC_BUTTON_DECODE_IMAGE);
		ASSERT_EQ(TextOf(dialog, IDC_EDIT_RESULT), c.text) << c.name;
		vestrel::PictureArea& area = *dialog.pictureArea();
		// Taken before the loop, because every size in the list is meant relative to the window's
		// first size and resize() changes size().
		const QSize first = dialog.size();
		for (const QSize size : {first, first + QSize(400, 200), dialog.minimumSize()}) {
			dialog.resize(size);
			ASSERT_TRUE(app_test::WaitUntil([&] { return dialog.size() == size; })) << c.name;
			// The new size alone is not enough: layout and painting follow from events, and the
			// checks below look at the painted area.
			app_test::ServeEvents();
			EXPECT_TRUE(app_test::ShownWhole(area)) << c.name << " at " << size.width() << "x" << size.height();
			ExpectMarksFollow(area, c.name);
		}
	}
}

TEST(StillDecode, MarksKeepTheirColourOnOneBitAndGreyPictures)
{
	const auto qr =
		testing_support::Zint({"-b", "58", "--scale=4", "-d", "Vestrel marks"}, testing_support::TempPath(".png"));
	const struct
	{
		const char* type;
		// The blur gives the grey picture levels between black and white. Without it the symbol
		// would hold only two colours, much like the 1-bit case.
		std::vector<std::string> edit;
	} kinds[] = {{"1-bit", {"-type", "Bilevel"}},
				 {"grey", {"-blur", "0x0.6", "-colorspace", "Gray", "-type", "Palette"}}};
	for (const auto& [type, edit] : kinds) {
		const auto file = testing_support::TempPath(".bmp");
		std::vector<std::string> args{qr.string(), "-bordercolor", "white", "-border", "20"};
		args.insert(args.end(), edit.begin(), edit.end());
		args.push_back("BMP3:" + file.string());
		testing_support::Convert(args);
		// Guards the fixture: a file written without a palette would pass the rest without testing
		// what the test is named for.
		ASSERT_TRUE(vestrel::kit::LoadBmp(file).hasPalette()) << type;
		StillDialog dialog(QString::fromStdString(file.string()));
		Click(dialog, IDC_BUTTON_DECODE_IMAGE);
		ASSERT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QStringLiteral("Vestrel marks")) << type;
		vestrel::PictureArea& area = *dialog.pictureArea();
		// Three finder patterns: the marks span most of the symbol, in the mark colour, shown where they lie.
		const QRect marks = MarkBox(area.picture(), area.picture().rect());
		// Marks at just one corner of the symbol would be too narrow to pass.
		EXPECT_GT(marks.width(), area.picture().width() / 2) << type;
		ExpectMarksFollow(area, type);
	}
}

TEST(StillDecode, PictureOfAPixelsWidthShowsAsASliver)
{
	// Built only to learn how high the area is laid out. Its chooser is never asked, so the empty
	// path has no effect.
	StillDialog probe{QString()};
	const int areaHeight = probe.pictureArea()->height();
	// 1 pixel wide and taller than the area: the design drew nothing, for cy × width ÷ height is 0.
	const auto tall = testing_support::TempPath(".bmp");
	// Three times the area's height, so the picture has to shrink whatever the layout. For an area
	// 300 high this is 1 × 900, and 300 × 1 ÷ 900 is 0 in whole numbers.
	testing_support::Convert(
		{"-size", "1x" + std::to_string(areaHeight * 3), "xc:white", "-type", "TrueColor", "BMP3:" + tall.string()});
	StillDialog dialog(QString::fromStdString(tall.string()));
	Click(dialog, IDC_BUTTON_DECODE_IMAGE);
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), kNotFound);
	const vestrel::PictureArea* area = dialog.pictureArea();
	EXPECT_FALSE(area->picture().isNull());
	// The width is held at one pixel while the height still fills the area.
	EXPECT_EQ(area->drawnRect().size(), QSize(1, area->contentsRect().height()));
}

TEST(StillDecode, TickedDecoderPlugInAnswersInsteadOfTheBuiltInEngines)
{
	// The test's own doDecode.so lies beside this executable, where the program looks for it.
	const vestrel::kit::Picture loaded = vestrel::kit::LoadBmp(SourceDir() / "samples/qrcode.bmp");
	ASSERT_FALSE(loaded.empty());
	StillDialog dialog(Sample("qrcode.bmp"));
	Click(dialog, IDC_CHECK_EXT_DECODE_DLL);
	Click(dialog, IDC_BUTTON_DECODE_IMAGE);
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), kDecoded);
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT),
			  QStringLiteral("plug-in %1x%2").arg(2 * loaded.width()).arg(2 * loaded.height()));

	// The second click clears the box again. The same dialog must then return to the built-in
	// engines, with nothing left over from the plug-in.
	Click(dialog, IDC_CHECK_EXT_DECODE_DLL);
	Click(dialog, IDC_BUTTON_DECODE_IMAGE);
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QStringLiteral("Vestrel reads QR Codes: https://example.com/vestrel"));
}

TEST(StillDecode, TheDecodeRunsOffTheUiThreadUnderABusyCursor)
{
	StillDialog dialog(Sample("qrcode.bmp"));
	dialog.shownStatuses.clear();
	// The handler returns at once: the window serves its events while the worker decodes.
	dialog.OnBnClickedDecodeImage();
	EXPECT_TRUE(dialog.StillDecoding());
	// Fatal, because the next check dereferences the cursor.
	ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
	EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
	EXPECT_EQ(dialog.shownStatuses, (QStringList{kStopping, QString()})) << "no attempt is shown before it ends";

	// Waiting here lets the worker finish before the final status is read and before the dialog is
	// destroyed.
	ASSERT_TRUE(app_test::WaitForStillDecodes());
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), kDecoded);
	EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(StillDecode, ThoroughStageReadsALightOnDarkSymbolAndTheTooltipNamesTheAttempt)
{
	const auto symbol =
		testing_support::Zint({"-b", "QRCODE", "--scale=4", "-d", "Inverted hello"}, testing_support::TempPath(".png"));
	const auto file = testing_support::TempPath(".bmp");
	// Negating comes before the border, so the black border stays black and continues the inverted
	// symbol's now dark margin. In the other order it would turn white.
	testing_support::Convert({symbol.string(), "-negate", "-bordercolor", "black", "-border", "20", "-type",
							  "TrueColor", "BMP3:" + file.string()});
	StillDialog dialog(QString::fromStdString(file.string()));
	Click(dialog, IDC_BUTTON_DECODE_IMAGE);
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QStringLiteral("Inverted hello"));
	// The design's status text stays; the tooltip names the attempt.
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), kDecoded);
	EXPECT_EQ(dialog.GetDlgItem(IDC_STATIC_STATUS)->toolTip(), QStringLiteral("thorough:inverted"));
	// The five attempts and the thorough ones before it each showed that they found nothing.
	EXPECT_EQ(dialog.shownStatuses.count(kNotFound), vestrel::kStillAttempts + 1);
}
