// A real X server (CTest runs this under xvfb-run): the screen scan without a portal grabs the screens
// with Qt and reads a QR Code another window shows; paste and drop go through the X11 clipboard and
// window too.

#include "GuiTest.h"

#include "app/ScreenCapture.h"
#include "res/Resource.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDBusConnection>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace vestrel::res;

namespace {

const std::string kText = "https://example.com/vestrel?from=screen";

} // namespace

TEST(X11Screen, ScanPasteAndDropEachDecodeAZintQrCode)
{
	app_test::GuiApp();
	ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
	const auto png = testing_support::Zint({"-b", "58", "--scale=4", "-d", kText}, testing_support::TempPath(".png"));
	const QPixmap symbol(QString::fromStdString(png.string()));
	ASSERT_FALSE(symbol.isNull());

	QLabel shown;
	shown.setWindowFlag(Qt::FramelessWindowHint);
	shown.setPixmap(symbol);
	shown.setStyleSheet(QStringLiteral("background: white; padding: 16px"));
	shown.move(1300, 80);
	shown.show();
	ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));

	app_test::TestDialog dialog;
	dialog.move(0, 0);
	// No portal answers on a bus that is not there: Qt's grab of the screens takes over.
	dialog.m_takeScreen = [] {
		return vestrel::TakeScreenshot(
			QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), QStringLiteral("no-bus")));
	};
	app_test::Click(dialog, IDC_BUTTON_SCAN_SCREEN);
	EXPECT_EQ(app_test::TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("解码成功"));
	EXPECT_EQ(app_test::TextOf(dialog, IDC_EDIT_RESULT), QString::fromStdString(kText));
	EXPECT_TRUE(dialog.isVisible());

	dialog.m_strResult.clear();
	dialog.UpdateData(false);
	QGuiApplication::clipboard()->setPixmap(symbol);
	// Through the window system's key path, as a key press on the X server arrives.
	QTest::keyClick(dialog.windowHandle(), Qt::Key_V, Qt::ControlModifier);
	app_test::ServeEvents();
	EXPECT_EQ(app_test::TextOf(dialog, IDC_EDIT_RESULT), QString::fromStdString(kText))
		<< app_test::TextOf(dialog, IDC_STATIC_STATUS).toStdString() << " active " << dialog.isActiveWindow();

	dialog.m_strResult.clear();
	dialog.UpdateData(false);
	QMimeData data;
	data.setUrls({QUrl::fromLocalFile(QString::fromStdString(png.string()))});
	QDragEnterEvent enter(QPoint(100, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
	QCoreApplication::sendEvent(&dialog, &enter);
	ASSERT_TRUE(enter.isAccepted());
	QDropEvent drop(QPointF(100, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
	QCoreApplication::sendEvent(&dialog, &drop);
	app_test::ServeEvents();
	EXPECT_EQ(app_test::TextOf(dialog, IDC_EDIT_RESULT), QString::fromStdString(kText))
		<< app_test::TextOf(dialog, IDC_STATIC_STATUS).toStdString();
}
