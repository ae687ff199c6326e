// The about and usage dialog: its template, the usage text to the character, and how it ends.

#include "GuiTest.h"

#include "app/AboutDlg.h"
#include "app/ReadOnlyTextBox.h"
#include "res/Resource.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vestrel::res;

namespace {

// The usage text as the user reads it, one line per line; every line ends with CR LF in the box.
const char kUsageLines[] = R"(Vestrel使用说明：
官方网站：https://vestrel.example.com

---------------------------------------
1、图片解码：读取存储在电脑中的衣服含有二维码图片，将二维码内容显示在结果框中

---------------------------------------
2、摄像头解码：查找系统内的第一个空闲摄像头，读取摄像头拍摄到的二维码，将内容显示在结果框中
    如果有不止一个摄像头，可以通过设备管理器禁用其他的摄像头达到切换摄像头的目的
    本软件后续会增加摄像头选择功能

---------------------------------------
3、摄像头打开失败解决办法：
    本软件默认使用640x480分辨率打开摄像头，某些厂商可能不支持此分辨率，导致摄像头打开失败，请勾选【摄像头属性对话框】，然后配置属性，或者直接点击确定即可

---------------------------------------
4、解码结果显示乱码：
    大部分乱码问题是编码方式造成的，二维码编码时可能采用UTF8编码，可勾选【UTF8】
    本软件后续会增加常用编码方式选择功能

---------------------------------------
5、外部解码DLL：
    勾选此项后，解码引擎将切换为外部解码dll
    测试解码库的朋友可以将自己的解码库封装为doDecode.so，放在本软件所在目录即可
    DLL导出函数原型如下，最好用.def文件定义导出符号，防止c++编译器修饰函数名：
    extern "C"
    {
        unsigned char * doDecode(unsigned char *pbuf, unsigned int width, unsigned int height, unsigned int& nResultLen);
    }
    软件将传入灰度图(每像素1字节)数据缓冲区指针，图像宽度、高度
    解码库将解码结果缓冲区指针返回，并通过nResultLen参数返回结果有效数据长度

---------------------------------------
6、外部视频DLL：
    勾选此项后，视频流获取将切换为外部视频dll
    测试有专用SDK视频设备的朋友可以将自己的视频设备封装为camera_dll.so，放在本软件所在目录即可
    DLL导出函数原型如下，最好用.def文件定义导出符号，防止c++编译器修饰函数名：
    extern "C"
    {
        HRESULT hdCameraInit(void);
        HRESULT hdCameraUnInit(void);
        HRESULT hdCameraCopyVideoData(BYTE *videodata);
        unsigned int hdCameraGetVideoWidth();
        unsigned int hdCameraGetVideoHeight();
    }
    hdCameraCopyVideoData传出32位数据，将4*width*height字节数据拷贝到videodata缓冲区，像素顺序RGBA
    HRESULT成功为S_OK，失败为S_FALSE

---------------------------------------
)";

// The raw string holds bare line feeds, so each one is widened to CR LF before the comparison with
// the box's text.
QString ExpectedUsageText()
{
	QString text = QString::fromUtf8(kUsageLines);
	text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
	return text;
}

/// Runs the box modally; `act` runs once it is up and must end it.
int RunAbout(vestrel::CAboutDlg& about, const std::function<void(vestrel::CAboutDlg&)>& act)
{
	// Queued before exec(), which blocks: the timer fires only once the dialog's own event loop
	// runs. Capturing by reference is sound because exec() returns before these locals go. An
	// `act` that leaves the box open would keep exec() from returning.
	QTimer::singleShot(0, &about, [&] { act(about); });
	return about.exec();
}

QString UsageOf(const vestrel::CAboutDlg& about)
{
	return qobject_cast<vestrel::ReadOnlyTextBox*>(about.GetDlgItem(IDC_EDIT_USAGE))->Text();
}

} // namespace

TEST(AboutDialog, ShowsTheFortyNineLinesOfUsageText)
{
	app_test::GuiApp();
	const QString expected = ExpectedUsageText();
	// Checks the expectation itself first. The last line ends with a break too, so the number of
	// breaks equals the number of lines.
	ASSERT_EQ(expected.count(QStringLiteral("\r\n")), 49);
	for (int round = 0; round < 2; ++round) {
		// Built anew each time the box opens: nothing accumulates.
		vestrel::CAboutDlg about;
		QString shown;
		const int result = RunAbout(about, [&](vestrel::CAboutDlg& box) {
			// Taken while the box is up and compared after it has closed, since a failed check in
			// here would not stop the dialog from running.
			shown = UsageOf(box);
			QTest::keyClick(box.GetDlgItem(IDOK), Qt::Key_Return);
		});
		EXPECT_EQ(result, QDialog::Accepted);
		EXPECT_EQ(shown, expected);
	}
}

// Shown without a modal loop, so the test can inspect the laid-out controls directly and close the
// box itself at the end.
TEST(AboutDialog, IsBuiltFromItsTemplate)
{
	app_test::GuiApp();
	vestrel::CAboutDlg about;
	about.show();
	EXPECT_EQ(about.windowTitle(), QStringLiteral("关于 Vestrel"));
	// QFontInfo tells which font was really matched, where font() alone would repeat the one
	// requested. Comparing only the start of the family name accepts its regional variants.
	EXPECT_TRUE(QFontInfo(about.font()).family().startsWith(QStringLiteral("Noto Serif CJK")))
		<< QFontInfo(about.font()).family().toStdString();
	QStringList labels;
	for (QLabel* label : about.findChildren<QLabel*>())
		if (!label->text().isEmpty())
			labels << label->text();
	EXPECT_TRUE(labels.contains(QStringLiteral("Vestrel，1.0.0.4 版")));
	EXPECT_TRUE(labels.contains(QStringLiteral("https://vestrel.example.com")));
	auto* ok = qobject_cast<QPushButton*>(about.GetDlgItem(IDOK));
	ASSERT_NE(ok, nullptr);
	EXPECT_EQ(ok->text(), QStringLiteral("确定"));
	EXPECT_TRUE(ok->isDefault());
	// focusWidget() names the child that holds the focus within this window, so the check does not
	// depend on the window being active on the desktop.
	EXPECT_EQ(about.focusWidget(), ok);
	auto* usage = about.GetDlgItem(IDC_EDIT_USAGE);
	ASSERT_NE(usage, nullptr);
	const QFontMetrics metrics(about.font());
	// Dialog units scale with the font: a horizontal one is a quarter of the average letter width,
	// taken over 52 letters and rounded, and a vertical one is an eighth of the font's height.
	// With a width of 8 and a height of 16, the usage box lies at (14, 86) and measures 688 by
	// 630, in a dialog of 716 by 730. The units are doubles so that the divisions keep their
	// fractions until qRound.
	const double unitX = qRound(
		metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0);
	const double unitY = metrics.height();
	EXPECT_EQ(usage->geometry(),
			  QRect(qRound(7 * unitX / 4), qRound(43 * unitY / 8), qRound(344 * unitX / 4), qRound(315 * unitY / 8)));
	EXPECT_EQ(about.size(), QSize(qRound(358 * unitX / 4), qRound(365 * unitY / 8)));
	about.reject();
}

TEST(AboutDialog, EndsByEscapeAndOkButNotByReturnInTheUsageText)
{
	app_test::GuiApp();
	vestrel::CAboutDlg escaped;
	EXPECT_EQ(RunAbout(escaped, [](vestrel::CAboutDlg& box) { QTest::keyClick(&box, Qt::Key_Escape); }),
			  QDialog::Rejected);

	vestrel::CAboutDlg clicked;
	EXPECT_EQ(
		RunAbout(clicked, [](vestrel::CAboutDlg& box) { QTest::mouseClick(box.GetDlgItem(IDOK), Qt::LeftButton); }),
		QDialog::Accepted);

	vestrel::CAboutDlg returned;
	bool stillOpen = false;
	RunAbout(returned, [&](vestrel::CAboutDlg& box) {
		// OK is the default button, so a Return the usage box let through would press it and
		// accept the dialog.
		QTest::keyClick(box.GetDlgItem(IDC_EDIT_USAGE), Qt::Key_Return);
		// Recorded before reject(), which hides the box whatever Return did. The result of
		// RunAbout is ignored here because reject() decides it.
		stillOpen = box.isVisible();
		box.reject();
	});
	EXPECT_TRUE(stillOpen);
}
