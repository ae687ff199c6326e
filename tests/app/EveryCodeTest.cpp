// The still decode's extensions: every symbol in the picture listed after the design's reading, the UTF8 box's
// automatic choice outside a Chinese locale and a new reading when it changes, plain words in the status line,
// the remembered settings, and a decode that runs off the UI thread.

#include "GuiTest.h"

#include "app/PictureArea.h"
#include "app/SymbolList.h"
#include "app/SymbolWords.h"
#include "decode/TextConversion.h"
#include "res/Resource.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

using namespace vestrel::res;
using app_test::TestDialog;
using app_test::TextOf;
using testing_support::TempPath;

namespace {

// One of the three test payloads is a link on purpose: it is what separates the row that can be
// opened from the rows that can't.
const std::string kLink = "https://example.com/three";

/// A QR Code, a Data Matrix and a Code 128 side by side, in the order the search finds them.
const std::filesystem::path& ThreeCodes()
{
	// The function-local static runs zint and the image join once, at the first call; later tests
	// in the process get the same file back.
	static const std::filesystem::path file = [] {
		const auto qr = testing_support::Zint({"-b", "58", "--scale=4", "-d", kLink}, TempPath(".png"));
		const auto dm = testing_support::Zint({"-b", "71", "--scale=6", "-d", "Data Matrix part"}, TempPath(".png"));
		const auto code128 = testing_support::Zint({"-b", "20", "--scale=2", "-d", "CODE128-PART"}, TempPath(".png"));
		const auto out = TempPath(".png");
		// The border goes round each symbol before +append joins them left to right, so neighbours
		// end up with at least 60 white pixels between them (30 from either side). The argument
		// order is therefore the left-to-right order that the row and mark checks expect.
		testing_support::Convert({qr.string(), dm.string(), code128.string(), "-bordercolor", "white", "-border", "30",
								  "+append", "+repage", out.string()});
		return out;
	}();
	return file;
}

// The dialog takes paths as QString, whereas the fixtures hand out std::filesystem paths.
QString Path(const std::filesystem::path& path)
{
	return QString::fromStdString(path.string());
}

/// The dialog, in English or (without a catalog) in the design's Chinese, that decodes a file and waits.
struct Window
{
	// Empty settings make TestDialog choose a new temporary file, so windows share remembered
	// settings only when a test passes them the same path.
	explicit Window(bool english, const QString& settings = {})
		: language(english ? std::make_unique<app_test::English>() : nullptr), dialog(settings)
	{
	}
	void Decode(const std::filesystem::path& file)
	{
		dialog.DecodePictureFile(Path(file));
		// A failed ASSERT in a helper returns from the helper alone; the calling test carries on
		// with its own checks.
		ASSERT_TRUE(app_test::WaitForStillDecodes());
	}
	// Must stay declared before the dialog. Members are built in this order and destroyed in
	// reverse, so the catalog is installed before the dialog creates its texts and removed after
	// the dialog has gone.
	std::unique_ptr<app_test::English> language;
	TestDialog dialog;
};

/// The bounding box of the mark-coloured pixels of a picture; empty when there are none.
QRect Marks(const QImage& image)
{
	// Uniting a null QRect with another gives the other, so the first matching pixel starts the
	// box. Marks at (3,5) and (7,2) end as left 3, top 2, right 7, bottom 5. RGB_MASK leaves alpha
	// out of the comparison.
	QRect box;
	for (int y = 0; y < image.height(); ++y)
		for (int x = 0; x < image.width(); ++x)
			if ((image.pixel(x, y) & RGB_MASK) == (qRgb(173, 255, 47) & RGB_MASK))
				box |= QRect(x, y, 1, 1);
	return box;
}

} // namespace

TEST(EveryCode, ThreeCodesAreListedInOrderAfterTheDesignsReading)
{
	const struct
	{
		// With the catalog the status names the first symbology and the count; without it the
		// design's plain success text stays, however many codes were found.
		bool english;
		QString status;
	} cases[] = {{true, QStringLiteral("Decoded: QR Code (3 codes in the picture)")},
				 {false, QStringLiteral("解码成功")}};
	for (const auto& c : cases) {
		Window window(c.english);
		TestDialog& dialog = window.dialog;
		window.Decode(ThreeCodes());
		EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), c.status);
		EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QString::fromStdString(kLink));

		const vestrel::SymbolList& list = *dialog.symbolList();
		// An ASSERT, because the loop below dereferences rows 0 to 2 and a shorter list would
		// yield null items.
		ASSERT_EQ(list.topLevelItemCount(), 3) << c.english;
		const QStringList symbologies{QStringLiteral("QR Code"), QStringLiteral("Data Matrix"),
									  QStringLiteral("Code 128")};
		const QStringList texts{QString::fromStdString(kLink), QStringLiteral("Data Matrix part"),
								QStringLiteral("CODE128-PART")};
		for (int row = 0; row < 3; ++row) {
			EXPECT_EQ(list.topLevelItem(row)->text(0), symbologies[row]);
			EXPECT_EQ(list.topLevelItem(row)->text(1), texts[row]);
			// Just row 0 holds a link, so the other two rows must show their open button disabled.
			EXPECT_EQ(list.OpenLinkButton(row)->isEnabled(), row == 0) << row;
		}
		EXPECT_TRUE(list.isVisible());
		EXPECT_TRUE(app_test::ShownWhole(*dialog.pictureArea()));
		// The list appears beside a picture that is still drawn whole: it has to take its own room
		// in the layout and not cover the picture area.
		EXPECT_FALSE(list.geometry().intersects(dialog.pictureArea()->geometry()));
	}
}

TEST(EveryCode, ARowShowsItsTextAndMarksAndCopiesOrOpensIt)
{
	Window window(true);
	TestDialog& dialog = window.dialog;
	QList<QUrl> opened;
	// Records the address where the dialog would otherwise hand it to the desktop, so the test
	// opens no browser.
	dialog.m_openUrl = [&](const QUrl& url) {
		opened << url;
		return true;
	};
	window.Decode(ThreeCodes());
	vestrel::SymbolList& list = *dialog.symbolList();
	ASSERT_EQ(list.topLevelItemCount(), 3);
	// The codes stand left to right, apart: each row's marks begin right of where the row before's end.
	double previousRight = -1;
	for (int row : {0, 1, 2}) {
		// Row 0 is not selected by the test, so its pass checks what the decode shows by itself,
		// before a row is picked.
		if (row > 0)
			list.setCurrentItem(list.topLevelItem(row));
		EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), list.symbols()[std::size_t(row)].text);
		const QImage shown = dialog.pictureArea()->picture();
		const QRect marks = Marks(shown);
		ASSERT_FALSE(marks.isEmpty()) << row;
		// Positions are compared as fractions of the picture's width, so the check still holds if
		// the shown picture differs in size between rows. Starting at -1 lets the first row pass
		// even with a mark at x = 0.
		EXPECT_GT(marks.left() / double(shown.width()), previousRight) << row;
		previousRight = (marks.right() + 1) / double(shown.width());
	}
	EXPECT_FALSE(dialog.GetDlgItem(IDC_BUTTON_OPEN_LINK)->isEnabled()) << "the result box holds no link now";

	// The row buttons act on their own row, whichever one is current: row 2 is selected here, yet
	// the button of row 0 still opens the link of row 0.
	list.CopyButton(2)->click();
	EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("CODE128-PART"));
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("Copied"));
	list.OpenLinkButton(0)->click();
	EXPECT_EQ(opened, QList<QUrl>{QUrl(QString::fromStdString(kLink))});
}

TEST(EveryCode, OneCodeNeedsNoListAndTheStatusNamesItsSymbology)
{
	const auto code128 = testing_support::Zint({"-b", "20", "--scale=2", "-d", "ONE-CODE"}, TempPath(".png"));
	Window window(true);
	window.Decode(code128);
	EXPECT_EQ(TextOf(window.dialog, IDC_STATIC_STATUS), QStringLiteral("Decoded: Code 128"));
	EXPECT_EQ(window.dialog.GetDlgItem(IDC_STATIC_STATUS)->toolTip(), QString()) << "one of the five attempts read it";
	EXPECT_FALSE(window.dialog.symbolList()->isVisible());
	// The list is filled even for a single code and merely hidden, so its row count can be relied
	// on while it is invisible.
	EXPECT_EQ(window.dialog.symbolList()->topLevelItemCount(), 1);

	// A new picture empties the list of the last one.
	Window three(true);
	three.Decode(ThreeCodes());
	// Reuses the same dialog: had the rows been appended, there would be four of them now and the
	// list would still be visible.
	three.Decode(code128);
	EXPECT_EQ(three.dialog.symbolList()->topLevelItemCount(), 1);
	EXPECT_FALSE(three.dialog.symbolList()->isVisible());
}

TEST(EveryCode, SymbologiesInPlainWords)
{
	const struct
	{
		// Names without an entry of their own pass through unchanged, as "SomethingNew" does, and
		// an empty format maps to the plug-in decoder's file name.
		const char* format;
		const char* words;
	} cases[] = {{"QRCode", "QR Code"}, {"DataMatrix", "Data Matrix"},    {"Code128", "Code 128"},
				 {"EAN-13", "EAN-13"},  {"MicroQRCode", "Micro QR Code"}, {"DataBarExpanded", "GS1 DataBar Expanded"},
				 {"", "doDecode.so"},   {"SomethingNew", "SomethingNew"}};
	for (const auto& c : cases)
		EXPECT_EQ(vestrel::SymbologyName(c.format), QString::fromUtf8(c.words)) << c.format;
}

TEST(Utf8Box, UndeclaredUtf8IsReadRightByDefaultOutsideAChineseLocale)
{
	const std::string text = "中文测试 Grüße";
	// Binary mode stores the bytes as given, without declaring a character set in the symbol, so
	// the reader has to choose one.
	const auto undeclared = testing_support::Zint({"-b", "58", "--binary", "-d", text}, TempPath(".png"));
	const QString real = QString::fromStdString(text);
	const QString legacy = QString::fromStdU16String(vestrel::AnsiToWide(text));
	// If both readings gave the same text, the cases below could not tell which of them was used.
	ASSERT_NE(legacy, real);
	const struct
	{
		// Of the four combinations only the Chinese window with a clear box falls back to the
		// legacy code page; a tick or the English locale gives UTF-8.
		bool english;
		bool ticked;
		QString shown;
	} cases[] = {{true, false, real}, {true, true, real}, {false, false, legacy}, {false, true, real}};
	for (const auto& c : cases) {
		Window window(c.english);
		window.dialog.m_bUtf8 = c.ticked;
		// Loads the member into the check box, so that control and member agree when the decode
		// reads the setting.
		window.dialog.UpdateData(false);
		window.Decode(undeclared);
		EXPECT_EQ(TextOf(window.dialog, IDC_EDIT_RESULT), c.shown)
			<< (c.english ? "en_US " : "zh_CN ") << (c.ticked ? "ticked" : "clear");
	}
}

TEST(Utf8Box, TickingReadsTheShownPictureAgain)
{
	const std::string text = "中文测试 Grüße";
	const auto undeclared = testing_support::Zint({"-b", "58", "--binary", "-d", text}, TempPath(".png"));
	Window window(false);
	window.Decode(undeclared);
	const QString legacy = TextOf(window.dialog, IDC_EDIT_RESULT);
	ASSERT_NE(legacy, QString::fromStdString(text));
	// Click returns after the decode it started has ended, so the text can be compared at once. No
	// file is chosen again: the file hook of TestDialog would fail the test.
	app_test::Click(window.dialog, IDC_CHECK_UTF8);
	EXPECT_EQ(TextOf(window.dialog, IDC_EDIT_RESULT), QString::fromStdString(text));
	app_test::Click(window.dialog, IDC_CHECK_UTF8);
	EXPECT_EQ(TextOf(window.dialog, IDC_EDIT_RESULT), legacy);
}

TEST(Settings, TheBoxAndTheSizeAreRememberedAndTheDesignsBoxStartsClear)
{
	for (bool english : {true, false}) {
		// A new path for each language keeps the first round's settings out of the second.
		const QString settings = Path(TempPath(".conf"));
		QSize size;
		{
			// The inner scope destroys the first window before the second one opens the same
			// settings file.
			Window first(english, settings);
			app_test::Click(first.dialog, IDC_CHECK_UTF8);
			// Measured from the minimum size, so that the resize isn't clamped and the result
			// can't be mistaken for the default minimum.
			size = first.dialog.minimumSize() + QSize(123, 45);
			first.dialog.resize(size);
			// Code 0 is QDialog::Rejected, so the settings have to survive an ending that is not
			// an accept.
			first.dialog.done(0);
		}
		Window second(english, settings);
		EXPECT_EQ(second.dialog.size(), size) << english;
		// In Chinese the box starts clear and the click ticks it, yet the second window has it
		// clear again: the tick is carried over in English alone, while the size is in both.
		EXPECT_EQ(app_test::Ticked(second.dialog, IDC_CHECK_UTF8), english);
		EXPECT_EQ(second.dialog.m_bUtf8, english);
	}
}

TEST(StillRun, ANewRequestReplacesTheRunningOneAndTheLineSaysDecoding)
{
	const auto code128 = testing_support::Zint({"-b", "20", "--scale=2", "-d", "SECOND"}, TempPath(".png"));
	Window window(true);
	TestDialog& dialog = window.dialog;
	dialog.DecodePictureFile(Path(ThreeCodes()));
	EXPECT_TRUE(dialog.StillDecoding());
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("Decoding…"));
	// The test serves no events between the two requests, so a first decode that finishes early
	// still can't get its report delivered ahead of this one.
	dialog.DecodePictureFile(Path(code128));
	ASSERT_TRUE(app_test::WaitForStillDecodes());
	// Nothing of the first picture was shown: its reports were dropped.
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QStringLiteral("SECOND"));
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("Decoded: Code 128"));
	EXPECT_EQ(dialog.symbolList()->topLevelItemCount(), 1);
	EXPECT_FALSE(dialog.shownStatuses.contains(QStringLiteral("Decoded: QR Code")));
	// And one more at its end: the dialog goes while a decode runs, waiting for it.
	dialog.DecodePictureFile(Path(ThreeCodes()));
}

TEST(StillRun, StopCameraIsEnabledOnlyWhileARunIsOn)
{
	// Declared before the dialog and so destroyed after it, because the worker writes to it by
	// reference.
	std::atomic<bool> running = false;
	TestDialog dialog;
	dialog.m_directShowWorker = [&](vestrel::LiveDialog& live) {
		running = true;
		while (!live.StopRequested())
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		running = false;
	};
	QWidget* stop = dialog.GetDlgItem(IDC_BUTTON_CLOSE_CAMERA);
	EXPECT_FALSE(stop->isEnabled());
	app_test::Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	EXPECT_TRUE(stop->isEnabled());
	app_test::Click(dialog, IDC_BUTTON_CLOSE_CAMERA);
	// The button goes grey as soon as the stop is requested, without waiting for the worker's end.
	EXPECT_FALSE(stop->isEnabled());
	EXPECT_TRUE(dialog.m_bStopCamera);
	// The worker asks the dialog until it has seen the stop: it must be gone before the dialog goes.
	EXPECT_TRUE(app_test::WaitUntil([&] { return !running.load(); }));
}
