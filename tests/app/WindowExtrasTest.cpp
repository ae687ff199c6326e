// The Linux window's additions, offscreen: every way to a picture (file dialog with each format, drop,
// paste, the portal) through the still procedure, the reasons a picture could not be had, Copy and
// Open link, the window menu, and where the focus goes when a live run starts.

#include "FakePortal.h"
#include "GuiTest.h"

#include "app/OrbiskApp.h"
#include "app/PictureArea.h"
#include "app/PictureImage.h"
#include "app/ScreenCapture.h"
#include "decode/StillDecode.h"
#include "res/Resource.h"
#include "search/FindInInput.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

using namespace vestrel::res;
using app_test::Click;
using app_test::TestDialog;
using app_test::TextOf;
using testing_support::TempPath;

namespace {

const QString kDecoded = QStringLiteral("解码成功");
const std::string kText = "https://example.com/vestrel?from=window";

/// A zint QR Code as PNG, and the same symbol in every other format the window reads.
std::filesystem::path QrPicture(const std::string& extension)
{
	// Static, so zint runs once and every later call shares the same PNG. Tests must therefore not
	// change that file: the damaged one below is written to a path of its own.
	static const std::filesystem::path png =
		testing_support::Zint({"-b", "58", "--scale=3", "-d", kText}, TempPath(".png"));
	if (extension == ".png")
		return png;
	const std::filesystem::path out = TempPath(extension);
	// ImageMagick takes the output format from the extension. Unlike the PNG, these files are made
	// anew on each call.
	testing_support::Convert({png.string(), out.string()});
	return out;
}

QString Path(const std::filesystem::path& path)
{
	return QString::fromStdString(path.string());
}

/// What the still procedure paints for a picture, compared in one pixel format.
QImage ExpectedPicture(const std::filesystem::path& file)
{
	QImage painted;
	// Each attempt overwrites `painted`, so the picture of the last one is returned, as it is the
	// last one that stays in the window.
	vestrel::DecodeStillPicture(
		vestrel::LoadFile(file.string()).picture, {nullptr, vestrel::TextMode::Ansi},
		[&](const vestrel::AttemptReport&, const vestrel::DecodeOutcome& outcome,
			const vestrel::kit::Picture& picture) { painted = vestrel::ToQImageWithMarks(picture, outcome.points); });
	// QImage's comparison also looks at the pixel format. Callers convert the window's picture in
	// the same way before comparing.
	return painted.convertToFormat(QImage::Format_RGB32);
}

// Plays a drag as the window would see it: entering first, then dropping. The data stays the
// caller's, so it may live on the stack.
void Drop(TestDialog& dialog, QMimeData& data)
{
	const QPoint at = dialog.pictureArea()->geometry().center();
	QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
	QCoreApplication::sendEvent(&dialog, &enter);
	// Qt delivers no drop to a widget that refused the drag, so the helper stops here too instead
	// of sending one that could not happen.
	ASSERT_TRUE(enter.isAccepted());
	QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
	QCoreApplication::sendEvent(&dialog, &drop);
	// Lets the work begun by the drop run to its end. The routes' callers read status and result
	// right after this returns.
	app_test::ServeEvents();
}

void Paste(TestDialog& dialog)
{
	// Goes through the key, not the handler, so the shortcut itself is tested along with the
	// paste.
	QTest::keyClick(&dialog, Qt::Key_V, Qt::ControlModifier);
	app_test::ServeEvents();
}

/// One way a picture reaches the window.
struct Route
{
	const char* name;
	// Must return only after the picture has been dealt with, for the tests look at the dialog
	// straight afterwards.
	std::function<void(TestDialog&, const std::filesystem::path&)> deliver;
};

// Two tests pick routes by position: index 0 is the file dialog and index 1 the drop of a file.
// New routes belong after these.
const Route kRoutes[] = {
	{"file dialog",
	 [](TestDialog& dialog, const std::filesystem::path& file) {
		 // The file is captured by value because the chooser stays in the dialog after this call
		 // has ended.
		 dialog.m_chooseFile = [file](QWidget*) { return Path(file); };
		 Click(dialog, IDC_BUTTON_DECODE_IMAGE);
	 }},
	{"drop of a file",
	 [](TestDialog& dialog, const std::filesystem::path& file) {
		 QMimeData data;
		 data.setUrls({QUrl::fromLocalFile(Path(file))});
		 Drop(dialog, data);
	 }},
	{"drop of a file:// text",
	 [](TestDialog& dialog, const std::filesystem::path& file) {
		 QMimeData data;
		 data.setText(QUrl::fromLocalFile(Path(file)).toString());
		 Drop(dialog, data);
	 }},
	{"paste of a copied file",
	 [](TestDialog& dialog, const std::filesystem::path& file) {
		 // On the heap because the clipboard takes ownership in setMimeData. The drops above keep
		 // their data on the stack, since nobody takes it over.
		 auto* data = new QMimeData;
		 data->setUrls({QUrl::fromLocalFile(Path(file))});
		 QGuiApplication::clipboard()->setMimeData(data);
		 Paste(dialog);
	 }},
	{"fake portal",
	 [](TestDialog& dialog, const std::filesystem::path& file) {
		 // A bus of the test's own, so the desktop's real portal is never asked. It is declared
		 // before the portal and so outlives it.
		 app_test::PrivateSessionBus bus;
		 app_test::FakeScreenshotPortal portal;
		 portal.uri = QUrl::fromLocalFile(Path(file)).toString();
		 ASSERT_TRUE(bus.Serve(portal)) << "no private dbus-daemon";
		 // Refers to the local bus, so it may run only during this call. The click below is what
		 // uses it.
		 dialog.m_takeScreen = [&] { return vestrel::TakeScreenshot(bus.Client()); };
		 Click(dialog, IDC_BUTTON_SCAN_SCREEN);
		 EXPECT_EQ(portal.calls, 1);
		 EXPECT_EQ(portal.lastOptions.value(QStringLiteral("interactive")), QVariant(true));
		 // The window hides itself while the screen is taken, to keep out of the picture, and must
		 // be back afterwards.
		 EXPECT_TRUE(dialog.isVisible()) << "the window stays hidden";
	 }},
};

} // namespace

TEST(WindowPictures, EveryFormatThroughTheFileDialogDecodesAndPaints)
{
	for (const char* extension : {".png", ".jpg", ".gif", ".ppm", ".pgm", ".tif", ".webp", ".bmp"}) {
		const auto file = QrPicture(extension);
		TestDialog dialog;
		kRoutes[0].deliver(dialog, file);
		EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), kDecoded) << extension;
		EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QString::fromStdString(kText)) << extension;
		// The reference is computed from the very same file, so the losses of a JPEG or the
		// palette of a GIF are on both sides and exact equality can be asked.
		EXPECT_EQ(dialog.pictureArea()->picture().convertToFormat(QImage::Format_RGB32), ExpectedPicture(file))
			<< extension;
	}
}

TEST(WindowPictures, EveryRouteRunsTheStillProcedureOnThePicture)
{
	const auto file = QrPicture(".png");
	// Computed once, as every route delivers the same file and must end in the same pixels.
	const QImage expected = ExpectedPicture(file);
	for (const Route& route : kRoutes) {
		TestDialog dialog;
		// Leaves only the statuses of the delivery, so that the first two entries checked below
		// are its own.
		dialog.shownStatuses.clear();
		route.deliver(dialog, file);
		EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), kDecoded) << route.name;
		EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QString::fromStdString(kText)) << route.name;
		EXPECT_EQ(dialog.pictureArea()->picture().convertToFormat(QImage::Format_RGB32), expected) << route.name;
		// Each route starts as button 1000 does: a live run is stopped first.
		ASSERT_GE(dialog.shownStatuses.size(), 2) << route.name;
		// Only the beginning is compared. How many attempts follow depends on the symbol and is
		// not the point here.
		EXPECT_EQ(dialog.shownStatuses.mid(0, 2), (QStringList{QStringLiteral("正在停止摄像头解码 ....."), QString()}))
			<< route.name;
	}
}

TEST(WindowPictures, PastedPictureIsReadOverWhite)
{
	// A screenshot tool's copy: a picture on the clipboard, with a transparent border.
	QImage symbol(Path(QrPicture(".png")));
	ASSERT_FALSE(symbol.isNull());
	// Twenty pixels more on each side, matching the offset at which the symbol is drawn.
	QImage copied(symbol.size() + QSize(40, 40), QImage::Format_ARGB32);
	// Transparent is black with alpha 0. If the alpha were simply dropped, the symbol would stand
	// in a black border instead of a white one.
	copied.fill(Qt::transparent);
	{
		// The inner block ends the painter before the image goes to the clipboard, as an image
		// should not be handed on while it is still being painted.
		QPainter painter(&copied);
		painter.drawImage(20, 20, symbol);
	}
	QGuiApplication::clipboard()->setImage(copied);
	TestDialog dialog;
	Paste(dialog);
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), kDecoded);
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QString::fromStdString(kText));
	const QImage painted = dialog.pictureArea()->picture();
	ASSERT_FALSE(painted.isNull());
	// The transparent corner shows white, as the file loader shows transparency.
	EXPECT_EQ(painted.pixelColor(0, 0), QColor(Qt::white));
}

TEST(WindowPictures, WhatIsNoPictureGetsItsReasonAndPaintsNothing)
{
	const auto png = QrPicture(".png");
	auto damaged = testing_support::ReadFile(png);
	// The first 100 bytes still hold the PNG signature and header, so the file is known as a PNG
	// but its picture data breaks off.
	damaged.resize(100);
	const auto damagedPng = TempPath(".png");
	testing_support::WriteFile(damagedPng, damaged);
	const auto text = TempPath(".png");
	// Plain text under a picture's extension: the contents decide, not the name.
	testing_support::WriteFile(text, {'h', 'e', 'l', 'l', 'o', '\n'});
	const auto empty = TempPath(".bmp");
	testing_support::WriteFile(empty, {});
	// A bitmap whose header claims 100000 × 100000 pixels.
	const auto huge = TempPath(".bmp");
	testing_support::Convert({"-size", "1x1", "xc:white", "-type", "TrueColor", "BMP3:" + huge.string()});
	auto header = testing_support::ReadFile(huge);
	// Width and height stand at offsets 18 and 22 of a bitmap, four bytes each with the lowest
	// first. 100000 is 0x000186A0, so the bytes written are A0 86 01 00. The file still holds the
	// data of one pixel, so the claim must be judged from the header.
	for (int field : {18, 22})
		for (int i = 0; i < 4; ++i)
			header[field + i] = uint8_t((100000u >> (8 * i)) & 0xFF);
	testing_support::WriteFile(huge, header);

	const QString notAPicture = QStringLiteral("不是图片，或图片已损坏");
	const QString unreadable = QStringLiteral("无法读取文件");
	const struct
	{
		std::filesystem::path file;
		QString status;
	} cases[] = {
		{damagedPng, notAPicture},
		{text, notAPicture},
		{empty, notAPicture},
		{huge, QStringLiteral("图片太大")},
		{TempPath(".png"), unreadable}, // missing
		{testing_support::TempDir(), unreadable},
	};
	for (const auto& c : cases) {
		for (const Route& route : {kRoutes[0], kRoutes[1]}) {
			TestDialog dialog;
			// A good picture comes first, whichever route is tested, so that there is a result to
			// clear and a picture that must survive.
			kRoutes[0].deliver(dialog, png);
			const QImage previous = dialog.pictureArea()->picture();
			route.deliver(dialog, c.file);
			EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), c.status) << c.file << " by " << route.name;
			EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QString()) << c.file;
			EXPECT_EQ(dialog.pictureArea()->picture(), previous) << c.file;
		}
	}
}

TEST(WindowPictures, ClipboardWithoutAPictureSaysSo)
{
	for (const QString& content :
		 {QString(), QStringLiteral("just some text"), QStringLiteral("https://example.com/a.png")}) {
		// Passes to the clipboard, which deletes it. For the first case it stays without any
		// content, which stands for an empty clipboard.
		auto* data = new QMimeData;
		if (!content.isEmpty())
			data->setText(content);
		QGuiApplication::clipboard()->setMimeData(data);
		TestDialog dialog;
		// Nothing was opened, so an earlier result must survive. This is unlike a file that turns
		// out to be no picture, which clears it.
		dialog.m_strResult = QStringLiteral("earlier result");
		dialog.UpdateData(false);
		Paste(dialog);
		EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("剪贴板中没有图片")) << content.toStdString();
		EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QStringLiteral("earlier result"));
	}
}

TEST(WindowPictures, DropOfSeveralFilesOrOfNoFileIsRefused)
{
	TestDialog dialog;
	const QPoint at = dialog.pictureArea()->geometry().center();
	QMimeData several;
	// QrPicture gives the same path twice here. It is the number of addresses that gets the drag
	// refused, not their being different.
	several.setUrls({QUrl::fromLocalFile(Path(QrPicture(".png"))), QUrl::fromLocalFile(Path(QrPicture(".png")))});
	QMimeData web;
	web.setUrls({QUrl(QStringLiteral("https://example.com/a.png"))});
	for (QMimeData* data : {&several, &web}) {
		// Only the entering is sent: refusing at that point is what keeps a drop from following.
		QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
		QCoreApplication::sendEvent(&dialog, &enter);
		EXPECT_FALSE(enter.isAccepted());
	}
}

TEST(WindowPictures, PortalAnswersOtherThanAPicture)
{
	const struct
	{
		uint response;
		QString status;
	} cases[] = {
		{1, QStringLiteral("已取消屏幕识别")},
		// A failed portal hands over to Qt's grab, which the offscreen platform cannot do.
		{2, QStringLiteral("无法获取屏幕截图")},
	};
	for (const auto& c : cases) {
		app_test::PrivateSessionBus bus;
		app_test::FakeScreenshotPortal portal;
		portal.response = c.response;
		ASSERT_TRUE(bus.Serve(portal));
		TestDialog dialog;
		dialog.m_takeScreen = [&] {
			vestrel::ScreenShot shot = vestrel::PortalScreenshot(bus.Client());
			// Response 1 counts as an answer and ends the matter as cancelled. Response 2 does
			// not, which leaves the way open for the other method of taking the screen.
			EXPECT_EQ(shot.portalAnswered, c.response == 1);
			return shot;
		};
		Click(dialog, IDC_BUTTON_SCAN_SCREEN);
		EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), c.status) << c.response;
	}
}

TEST(WindowPictures, BusWithoutAPortalIsNoAnswer)
{
	app_test::PrivateSessionBus bus;
	// Makes sure that the missing service is what is tested, and not a bus that failed to start.
	ASSERT_TRUE(bus.Client().isConnected());
	const vestrel::ScreenShot shot = vestrel::PortalScreenshot(bus.Client());
	EXPECT_FALSE(shot.portalAnswered);
	EXPECT_TRUE(shot.file.isEmpty());
}

TEST(WindowResult, OpenLinkOnlyForAWebAddressAndOnlyOnItsClick)
{
	// Space around the address is ignored, and scheme and host are put in lower case. The whole
	// remaining text has to be one http or https address: words before it, a space inside, another
	// scheme or a missing host each give no link.
	const struct
	{
		const char* text;
		const char* link; // null: no link
	} cases[] = {
		{"https://example.com/a?b=1#c", "https://example.com/a?b=1#c"},
		{"HTTP://EXAMPLE.COM/", "http://example.com/"},
		{"  https://example.com/x\n", "https://example.com/x"},
		{"Vestrel reads QR Codes: https://example.com/vestrel", nullptr},
		{"https://example.com/a b", nullptr},
		{"ftp://example.com/", nullptr},
		{"javascript:alert(1)", nullptr},
		{"https://", nullptr},
		{"", nullptr},
	};
	for (const auto& c : cases) {
		TestDialog dialog;
		QList<QUrl> opened;
		// Stands in for the desktop's opener, so no browser starts, and records what would have
		// been opened.
		dialog.m_openUrl = [&](const QUrl& url) {
			opened << url;
			return true;
		};
		dialog.m_strResult = QString::fromUtf8(c.text);
		dialog.UpdateData(false);
		auto* open = app_test::Control<QAbstractButton>(dialog, IDC_BUTTON_OPEN_LINK);
		ASSERT_NE(open, nullptr);
		EXPECT_EQ(open->isEnabled(), c.link != nullptr) << c.text;
		EXPECT_EQ(open->toolTip(), c.link ? QString::fromUtf8(c.link) : QString()) << c.text;
		EXPECT_TRUE(opened.isEmpty()) << "opened without a click: " << c.text;
		// Clicked in the cases without a link as well. The button is disabled there, and the list
		// must stay empty.
		Click(dialog, IDC_BUTTON_OPEN_LINK);
		EXPECT_EQ(opened, c.link ? QList<QUrl>{QUrl(QString::fromUtf8(c.link))} : QList<QUrl>{}) << c.text;
		// The result box keeps the text as decoded.
		EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QString::fromUtf8(c.text));
	}
}

TEST(WindowResult, CopyPutsTheWholeResultOnTheClipboard)
{
	TestDialog dialog;
	EXPECT_FALSE(dialog.GetDlgItem(IDC_BUTTON_COPY)->isEnabled());
	// A known text to be replaced, so that something left by an earlier test cannot pass for the
	// copy.
	QGuiApplication::clipboard()->setText(QStringLiteral("before"));
	// Line break, tab and Chinese characters show that the text is neither cut at the first line
	// nor tidied up.
	const QString text = QStringLiteral("第一行\nline 2\twith tab");
	dialog.m_strResult = text;
	dialog.UpdateData(false);
	ASSERT_TRUE(dialog.GetDlgItem(IDC_BUTTON_COPY)->isEnabled());
	Click(dialog, IDC_BUTTON_COPY);
	EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}

TEST(WindowMenu, PasteAndScanEntriesComeBeforeTheAboutEntry)
{
	TestDialog dialog;
	QStringList entries;
	for (QAction* action : dialog.systemMenu()->actions())
		entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
	EXPECT_EQ(entries, (QStringList{QStringLiteral("粘贴图片"), QStringLiteral("屏幕识别"), QStringLiteral("-"),
									QStringLiteral("关于 Vestrel(&A)...")}));
	EXPECT_EQ(dialog.systemMenu()->actions().front()->shortcut(), QKeySequence(QKeySequence::Paste));
}

TEST(WindowFocus, StartingALiveRunLeavesTheFocusOnTheStopButton)
{
	// Atomic because the worker's thread changes it while the test's thread reads it. It is
	// declared before the dialog, so it outlives the dialog that holds the worker.
	std::atomic<int> running = 0;
	TestDialog dialog;
	// A run that lasts until it is stopped: Stop camera is enabled only while one is on.
	dialog.m_directShowWorker = [&](vestrel::LiveDialog& live) {
		++running;
		while (!live.StopRequested())
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		--running;
	};
	// Both are controls that DisableLiveControls takes out of use. When a focused widget is
	// disabled, Qt passes the focus on, and the test fixes where it must end up.
	for (int focused : {IDC_BUTTON_CAMERA_DECODE, IDC_CHECK_UTF8}) {
		dialog.OnBnClickedCameraDecode();
		dialog.GetDlgItem(focused)->setFocus();
		ASSERT_EQ(dialog.focusWidget(), dialog.GetDlgItem(focused));
		dialog.DisableLiveControls();
		EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(IDC_BUTTON_CLOSE_CAMERA)) << focused;
		// A line edit selects its text when the focus reaches it by tabbing. A selection here
		// would show that the focus had passed through the contact box on its way.
		EXPECT_FALSE(app_test::Control<QLineEdit>(dialog, IDC_EDIT_CONTACT)->hasSelectedText());
		// Ends this run before the next round starts another one.
		dialog.OnBnClickedCloseCamera();
	}
	// A focus elsewhere stays where it is.
	dialog.OnBnClickedCameraDecode();
	dialog.GetDlgItem(IDC_BUTTON_USAGE)->setFocus();
	dialog.DisableLiveControls();
	EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(IDC_BUTTON_USAGE));
	dialog.OnBnClickedCloseCamera();
	// The worker asks the dialog until it has seen the stop: it must be gone before the dialog goes.
	EXPECT_TRUE(app_test::WaitUntil([&] { return running == 0; }));
}

TEST(WindowStart, APictureNamedAtStartIsDecodedOnceTheWindowShows)
{
	// The application object has to exist before the timer below can be set.
	app_test::GuiApp();
	const auto file = QrPicture(".webp");
	QString shownResult;
	// Queued before InitInstance, which does not return while the window is open. The timer fires
	// inside the window's own event loop, and from there the test can reach the dialog.
	QTimer::singleShot(0, [&] {
		auto* dialog = qobject_cast<vestrel::COrbiskDlg*>(QApplication::activeModalWidget());
		ASSERT_NE(dialog, nullptr);
		app_test::WaitUntil([&] { return !TextOf(*dialog, IDC_EDIT_RESULT).isEmpty(); }, 20000);
		// Copied out now, for the dialog no longer exists when the checks at the end run.
		shownResult = TextOf(*dialog, IDC_EDIT_RESULT);
		// Ends the modal loop, which is what lets InitInstance return.
		dialog->close();
	});
	EXPECT_EQ(vestrel::COrbiskApp().InitInstance(Path(file)), 0);
	EXPECT_EQ(shownResult, QString::fromStdString(kText));
}
