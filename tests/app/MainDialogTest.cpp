// The main dialog as a user meets it: defaults, template layout, data exchange, WM_UPDATEDATA,
// window commands, Return and Escape.

#include "GuiTest.h"

#include "app/AboutDlg.h"
#include "app/OrbiskApp.h"
#include "app/PictureArea.h"
#include "app/PictureRoom.h"
#include "app/UpdateDataEvent.h"
#include "camera/CameraDS.h"
#include "res/Resource.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace vestrel::res;
using app_test::Click;
using app_test::Control;
using app_test::TestDialog;
using app_test::TextOf;
using app_test::Ticked;

namespace {

// Compared with both the read-only field and m_strContact, so the run of spaces inside it counts.
// The field and the member must hold exactly this text before anything is loaded or saved.
const QString kContactLine = QStringLiteral("承接二维码项目开发，PC/嵌入式设备     Email: vestrel@example.org");

} // namespace

// Checks the controls and the members side by side, since they are separate copies that agree only
// after an exchange. No UpdateData call is made here, so the values come from opening the dialog
// alone.
TEST(MainDialog, OpensWithItsDefaults)
{
	TestDialog dialog;
	EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vestrel (v1.0.0.4) - 二维码/条形码"));
	EXPECT_FALSE(dialog.windowIcon().isNull());
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QString());
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QString());
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_CONTACT), kContactLine);
	EXPECT_TRUE(Ticked(dialog, IDC_CHECK_CAMERA_PROPERTY));
	EXPECT_FALSE(Ticked(dialog, IDC_CHECK_UTF8));
	EXPECT_FALSE(Ticked(dialog, IDC_CHECK_EXT_DECODE_DLL));
	EXPECT_FALSE(Ticked(dialog, IDC_CHECK_EXT_VIDEO_DLL));
	EXPECT_TRUE(dialog.m_bCameraProperty);
	EXPECT_FALSE(dialog.m_bUtf8 || dialog.m_bExtDecodeDll || dialog.m_bExtVideoDll);
	EXPECT_EQ(dialog.m_strContact, kContactLine);
	EXPECT_EQ(dialog.m_pCameraThread, nullptr);
	EXPECT_FALSE(dialog.m_bStopCamera);
	// Bound at the first exchange, and filled from the cameras that have a name.
	ASSERT_EQ(dialog.m_cameraList, dialog.GetDlgItem(IDC_COMBO_CAMERA));
	int named = 0;
	// Counts the cameras of the machine running the test, so the expected list length follows the
	// hardware. A device with an empty name adds 0, because it gets no entry in the box.
	for (int i = 0; i < vestrel::CCameraDS::DeviceCount(); ++i)
		named += vestrel::CCameraDS::DeviceName(i).empty() ? 0 : 1;
	EXPECT_EQ(dialog.m_cameraList->count(), named);
	// With no named camera the list is empty and the index has to be -1, which is Qt's value for
	// no selection.
	EXPECT_EQ(dialog.m_cameraList->currentIndex(), named > 0 ? 0 : -1);
	// The first control that takes the focus has it, and no push button is a default button.
	EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(IDC_BUTTON_DECODE_IMAGE));
	for (QPushButton* button : dialog.findChildren<QPushButton*>())
		EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
}

// Recomputes the pixel place of the controls from dialog units and the font the dialog really has,
// then compares rectangles exactly. The units are worked out here by hand instead of through
// MapDialogRect, so an error there cannot hide itself.
TEST(MainDialog, BuildsItsControlsFromTheTemplate)
{
	TestDialog dialog;
	const QFontMetrics metrics(dialog.font());
	// The horizontal unit is the mean width of the 52 Latin letters, rounded to a whole pixel. It
	// is kept as a double so that the divisions in px keep their fraction until qRound.
	const double unitX = qRound(
		metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0);
	const double unitY = metrics.height();
	// A horizontal unit is a quarter of unitX and a vertical one an eighth of unitY, and the four
	// numbers are rounded separately. With units of 7 by 17, a 50 by 22 button gives 87.5 and
	// 46.75, so 88 by 47 pixels.
	const auto px = [&](int x, int y, int cx, int cy) {
		return QRect(qRound(x * unitX / 4), qRound(y * unitY / 8), qRound(cx * unitX / 4), qRound(cy * unitY / 8));
	};
	// QFontInfo reports the font that was actually matched, while QFont would repeat the requested
	// name. With a substitute font the measured units, and so the rectangles below, would differ.
	EXPECT_TRUE(QFontInfo(dialog.font()).family().startsWith(QStringLiteral("Noto Sans CJK")))
		<< QFontInfo(dialog.font()).family().toStdString();
	// Opened lower than the template, to fit a laptop's screen; the picture area and the line below it give the room.
	const QSize gained = dialog.size() - px(0, 0, 530, 374).size();
	// The height in gained is normally negative, because the window opens lower than the template.
	// The picture area and the contact line are checked against that difference further down.
	EXPECT_EQ(gained.width(), 0);
	// The limit comes to 680 pixels, the same height that the first-size test expects for a
	// 768-pixel screen.
	EXPECT_LE(dialog.height(), 768 - 48 - 40);

	struct Expected
	{
		// A null caption marks a control whose text is not checked. An entry with a caption must
		// be a button, because the loop casts it to QAbstractButton and uses the result without a
		// null check.
		int id;
		const char* caption;
		int x, y, cx, cy;
	};
	const Expected controls[] = {
		{IDC_BUTTON_DECODE_IMAGE, "图片解码", 473, 50, 50, 22},
		{IDC_BUTTON_CAMERA_DECODE, "摄像头解码", 473, 25, 50, 22},
		{IDC_BUTTON_CLOSE_CAMERA, "关闭摄像头", 415, 25, 50, 22},
		{IDC_BUTTON_USAGE, "使用说明", 415, 50, 50, 22},
		{IDC_BUTTON_REFRESH_CAMERA, "刷新摄像头", 473, 7, 50, 12},
		{IDC_CHECK_UTF8, "UTF8", 272, 26, 31, 9},
		{IDC_CHECK_CAMERA_PROPERTY,
		 "摄像头属性对话框[打开摄像头失败可以尝试勾选此项，在弹出的对话框中配置分辨率，或者直接点确定即可]", 7, 63, 370,
		 9},
		{IDC_CHECK_EXT_DECODE_DLL, "外部解码DLL：doDecode.so", 272, 36, 105, 9},
		{IDC_CHECK_EXT_VIDEO_DLL, "外部视频DLL：camera_dll.so", 272, 46, 105, 9},
		{IDC_EDIT_RESULT, nullptr, 7, 7, 258, 52},
		{IDC_STATIC_STATUS, nullptr, 7, 76, 210, 9},
	};
	for (const Expected& control : controls) {
		QWidget* widget = dialog.GetDlgItem(control.id);
		// ASSERT ends the test here, since the next line reads the widget's geometry.
		ASSERT_NE(widget, nullptr) << control.id;
		EXPECT_EQ(widget->geometry(), px(control.x, control.y, control.cx, control.cy)) << control.id;
		if (control.caption) {
			EXPECT_EQ(qobject_cast<QAbstractButton*>(widget)->text(), QString::fromUtf8(control.caption));
		}
	}
	// adjusted with zeros for left and top moves just the right and bottom edges, so the picture
	// area keeps its corner and gives up the missing height. The contact line below it keeps its
	// size and moves up by the same amount.
	EXPECT_EQ(dialog.GetDlgItem(IDC_STATIC_PICTURE)->geometry(),
			  px(7, 86, 516, 264).adjusted(0, 0, gained.width(), gained.height()));
	EXPECT_EQ(dialog.GetDlgItem(IDC_EDIT_CONTACT)->geometry(), px(7, 354, 516, 13).translated(0, gained.height()));
	// The combo box's 96 is its open list; the closed box keeps the template's place and width.
	const QRect combo = dialog.GetDlgItem(IDC_COMBO_CAMERA)->geometry();
	EXPECT_EQ(combo.topLeft(), px(272, 7, 0, 0).topLeft());
	EXPECT_EQ(combo.width(), px(0, 0, 193, 0).width());
	EXPECT_LT(combo.height(), px(0, 0, 0, 96).height());
	EXPECT_TRUE(Control<QLineEdit>(dialog, IDC_EDIT_CONTACT)->isReadOnly());
	EXPECT_FALSE(Control<QLineEdit>(dialog, IDC_EDIT_CONTACT)->hasFrame());
	EXPECT_EQ(dialog.GetDlgItem(IDC_STATIC_STATUS)->focusPolicy(), Qt::NoFocus);
	EXPECT_EQ(dialog.GetDlgItem(IDC_STATIC_PICTURE)->focusPolicy(), Qt::NoFocus);
}

// Resizes one dialog through several sizes and compares with the places noted at the first size.
// The expected sizes are counted from that first size, not from the previous case, so an error
// that builds up over several resizes would show.
TEST(MainDialog, TheWindowGrowsAndThePictureAreaTakesTheRoom)
{
	TestDialog dialog;
	EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
	const QSize first = dialog.size();
	std::map<QWidget*, QRect> places;
	// Direct children only: inner widgets, such as the line edit inside the combo box, are placed
	// by their own parent and not by the dialog's layout.
	for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
		places[child] = child->geometry();
	QWidget* area = dialog.GetDlgItem(IDC_STATIC_PICTURE);
	QWidget* contact = dialog.GetDlgItem(IDC_EDIT_CONTACT);
	const struct
	{
		QSize asked;
		QSize gained; ///< from the first size
	} cases[] = {
		{first + QSize(500, 300), {500, 300}},
		{first + QSize(0, -50), {0, -50}},
		// No smaller than the template's width and a third of its picture area: no control is cut off.
		{QSize(200, 100), dialog.minimumSize() - first},
		{first, {0, 0}},
	};
	for (const auto& c : cases) {
		dialog.resize(c.asked);
		// The window system may apply a resize later, so the test waits for the size before it
		// reads any geometry. For the request of 200 by 100 the size waited for is the dialog's
		// minimum.
		ASSERT_TRUE(app_test::WaitUntil([&] { return dialog.size() == first + c.gained; })) << c.asked.width();
		EXPECT_EQ(area->geometry(), places[area].adjusted(0, 0, c.gained.width(), c.gained.height()));
		// The contact line follows the bottom edge and stretches with the width, but its height
		// stays fixed.
		EXPECT_EQ(contact->geometry(),
				  places[contact].translated(0, c.gained.height()).adjusted(0, 0, c.gained.width(), 0));
		// The other children must not move at all, whether the window grows or shrinks.
		for (const auto& [child, place] : places) {
			if (child != area && child != contact) {
				EXPECT_EQ(child->geometry(), place) << dialog.IdOf(child);
			}
		}
	}
}

// Tries the size calculation with plain numbers, so it needs neither a window nor a real screen.
// The expected heights agree with 40 pixels kept free and a ceiling of 680: 724 less 40 is 684 and
// gives 680, while 600 less 40 gives 560.
TEST(MainDialog, FirstSizeFitsALaptopScreenWithAPanel)
{
	const QSize tmpl(928, 795);
	// The template height of 795 with two thirds of the 561-pixel picture area taken away: 795 -
	// 374 = 421. On the 400-pixel screen this minimum wins, and the width stays 928 even though
	// the screen has only 800.
	const QSize minimum(928, 421);
	const struct
	{
		QSize available;
		QSize first;
	} cases[] = {
		{{1366, 768 - 44}, {928, 680}}, // a panel that the screen reports
		{{1366, 768}, {928, 680}},      // no panel reported, room left for one
		{{2560, 1400}, {928, 680}},     // the same size on a large screen
		{{1024, 600}, {928, 560}},      // a small screen
		{{800, 400}, minimum},          // never smaller than the controls need
		{{}, {928, 680}},               // no screen
	};
	for (const auto& c : cases)
		EXPECT_EQ(vestrel::FirstClientSize(tmpl, minimum, c.available), c.first) << c.available.height();
	// A template that already fits is not enlarged: 300 is below the ceiling, so the size comes
	// back unchanged.
	EXPECT_EQ(vestrel::FirstClientSize({500, 300}, {400, 200}, {1366, 768}), QSize(500, 300));
}

// Follows the values in both directions: false loads the controls from the members and true saves
// the controls into the members. The loaded ticks are the opposite of the defaults, so a box that
// was not loaded would show.
TEST(MainDialog, UpdateDataCopiesEachWay)
{
	TestDialog dialog;
	auto* combo = dialog.m_cameraList;
	// Replaces the machine's own cameras with two fixed names, so that the match below does not
	// depend on the hardware.
	combo->clear();
	combo->addItems({QStringLiteral("USB Camera"), QStringLiteral("Integrated Webcam")});

	// Loading overwrites every control from the members, the contact line included.
	dialog.m_strResult = QStringLiteral("line 1\r\nline 2");
	dialog.m_strStatus = QStringLiteral("状态");
	dialog.m_strContact = QStringLiteral("contact");
	dialog.m_bUtf8 = true;
	dialog.m_bCameraProperty = false;
	dialog.m_bExtDecodeDll = true;
	dialog.m_bExtVideoDll = true;
	dialog.m_strCameraName = QStringLiteral("integ");
	dialog.UpdateData(false);
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QStringLiteral("line 1\r\nline 2"));
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("状态"));
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_CONTACT), QStringLiteral("contact"));
	EXPECT_TRUE(Ticked(dialog, IDC_CHECK_UTF8));
	EXPECT_FALSE(Ticked(dialog, IDC_CHECK_CAMERA_PROPERTY));
	EXPECT_TRUE(Ticked(dialog, IDC_CHECK_EXT_DECODE_DLL));
	EXPECT_TRUE(Ticked(dialog, IDC_CHECK_EXT_VIDEO_DLL));
	// The first entry that begins with the text (in any case) is selected and shown.
	EXPECT_EQ(combo->currentIndex(), 1);
	EXPECT_EQ(combo->currentText(), QStringLiteral("Integrated Webcam"));

	// Saving leaves the controls alone and reads them back, the result text byte for byte. A click on the UTF8
	// box saves at once, to read the shown picture again (there is none here); any other click changes no member.
	Click(dialog, IDC_CHECK_CAMERA_PROPERTY);
	EXPECT_FALSE(dialog.m_bCameraProperty) << "a click alone changes no member";
	// Loading had ticked the box, so this click clears it. The save it starts covers the other
	// controls too, which is why m_bCameraProperty, ticked one click earlier, turns true here.
	Click(dialog, IDC_CHECK_UTF8);
	EXPECT_FALSE(dialog.m_bUtf8);
	EXPECT_TRUE(dialog.m_bCameraProperty);
	EXPECT_FALSE(dialog.StillDecoding());
	dialog.UpdateData(true);
	EXPECT_FALSE(dialog.m_bUtf8);
	EXPECT_TRUE(dialog.m_bCameraProperty);
	// QPlainTextEdit's own toPlainText ends lines with a bare \n, so the \r\n would be lost if the
	// save took the text from there.
	EXPECT_EQ(dialog.m_strResult, QStringLiteral("line 1\r\nline 2"));
	// The save replaces the short text "integ" in the member with the full name of the selected
	// entry.
	EXPECT_EQ(dialog.m_strCameraName, QStringLiteral("Integrated Webcam"));
	EXPECT_EQ(dialog.m_strContact, QStringLiteral("contact"));
	EXPECT_FALSE(Ticked(dialog, IDC_CHECK_UTF8));
}

// The counterpart of the match by beginning: text that starts no entry is kept as typed text and
// is neither dropped nor added to the list.
TEST(MainDialog, CameraTextWithoutAMatchingEntryGoesIntoTheEditField)
{
	TestDialog dialog;
	auto* combo = dialog.m_cameraList;
	combo->clear();
	combo->addItems({QStringLiteral("USB Camera"), QStringLiteral("Integrated Webcam")});
	dialog.m_strCameraName = QStringLiteral("USB");
	dialog.UpdateData(false);
	EXPECT_EQ(combo->currentIndex(), 0);
	// "Camera" does occur in "USB Camera", but not at its start, so no entry matches and the text
	// goes into the edit field unchanged.
	dialog.m_strCameraName = QStringLiteral("Camera");
	dialog.UpdateData(false);
	EXPECT_EQ(combo->currentText(), QStringLiteral("Camera"));
	EXPECT_EQ(combo->count(), 2);
	dialog.UpdateData(true);
	EXPECT_EQ(dialog.m_strCameraName, QStringLiteral("Camera"));
	// Selecting the current entry again restores its text.
	dialog.m_strCameraName = QStringLiteral("usb");
	dialog.UpdateData(false);
	EXPECT_EQ(combo->currentText(), QStringLiteral("USB Camera"));
}

// A posted exchange is queued and runs when the event loop serves it, so the control still shows
// the old text straight after the call. The count of 1 shows that the event is not handled twice
// on its way through the dialog.
TEST(MainDialog, PostedUpdateIsExchangedOnceWhenServed)
{
	TestDialog dialog;
	// Opening the dialog has already exchanged data, so the counter is cleared before the part
	// under test.
	dialog.exchanges = 0;
	dialog.m_strResult = QStringLiteral("posted");
	dialog.PostUpdateData(false);
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QString()) << "posting does not wait";
	app_test::ServeEvents();
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QStringLiteral("posted"));
	EXPECT_EQ(dialog.exchanges, 1);

	Click(dialog, IDC_CHECK_EXT_DECODE_DLL);
	dialog.PostUpdateData(true);
	app_test::ServeEvents();
	EXPECT_TRUE(dialog.m_bExtDecodeDll);
	// This counter is not cleared in the test, so the value 1 also tells that neither opening the
	// dialog nor the click made a saving exchange.
	EXPECT_EQ(dialog.savingExchanges, 1);
}

// A sent exchange blocks the calling thread until the dialog's own thread has carried it out,
// because widgets may be touched only there.
TEST(MainDialog, SentUpdateFromAnotherThreadRunsOnceOnTheUiThread)
{
	struct RecordingDialog : TestDialog
	{
		QThread* exchangeThread = nullptr;
		// Notes the thread and then calls the base method, which does the copying and the
		// counting. Without that call the member and the counter checks would fail.
		void DoDataExchange(bool save) override
		{
			exchangeThread = QThread::currentThread();
			TestDialog::DoDataExchange(save);
		}
	} dialog;
	Click(dialog, IDC_CHECK_UTF8);
	// Cleared after the click, not before it, because a click on the UTF8 box saves at once and
	// would be counted as well.
	dialog.exchanges = 0;
	std::atomic<bool> returned = false;
	std::thread worker([&] {
		dialog.SendUpdateData(true);
		// The exchange is done by the time the call returns.
		EXPECT_TRUE(dialog.m_bUtf8);
		returned = true;
	});
	// This thread has to serve events while the worker waits for the exchange. Calling join first
	// would leave both threads waiting for each other.
	EXPECT_TRUE(app_test::WaitUntil([&] { return returned.load(); }));
	worker.join();
	EXPECT_EQ(dialog.exchanges, 1);
	EXPECT_EQ(dialog.exchangeThread, dialog.thread());

	// Loading, sent: the control shows the member at once.
	dialog.m_strStatus = QStringLiteral("sent");
	returned = false;
	std::thread loader([&] {
		dialog.SendUpdateData(false);
		returned = true;
	});
	EXPECT_TRUE(app_test::WaitUntil([&] { return returned.load(); }));
	loader.join();
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("sent"));
	// The counter runs on from the first send, so 2 means one exchange for the save and one for
	// the load.
	EXPECT_EQ(dialog.exchanges, 2);
}

// The return value says whether the message was consumed. A null pointer and a foreign event are
// refused without an exchange, while an UpdateDataEvent is exchanged on the spot and reported as
// taken.
TEST(MainDialog, PreTranslateMessageExchangesOnlyItsOwnMessage)
{
	TestDialog dialog;
	dialog.exchanges = 0;
	EXPECT_FALSE(dialog.PreTranslateMessage(nullptr));
	QEvent other(QEvent::User);
	EXPECT_FALSE(dialog.PreTranslateMessage(&other));
	EXPECT_EQ(dialog.exchanges, 0);
	vestrel::UpdateDataEvent update(false);
	EXPECT_TRUE(dialog.PreTranslateMessage(&update)) << "taken, so the handler does not exchange it again";
	EXPECT_EQ(dialog.exchanges, 1);
}

// The cases sit on both sides of the range, at 15 and 16 and at 31 and 32. The command 0x10010 has
// 0x0010 in its low 16 bits and opens the box, whereas 0xF010 does not, so cutting the number down
// to its low byte would be wrong.
TEST(MainDialog, SystemCommandsSixteenToThirtyOneOpenTheAboutBox)
{
	TestDialog dialog;
	int abouts = 0;
	// Answers a modal dialog with Rejected and counts it only if it is the About box, so a
	// different dialog would leave the count at 0.
	dialog.answer = [&](QDialog& modal) {
		abouts += qobject_cast<vestrel::CAboutDlg*>(&modal) ? 1 : 0;
		return int(QDialog::Rejected);
	};
	const struct
	{
		unsigned command;
		int opens;
	} cases[] = {{16, 1}, {31, 1}, {0x10010, 1}, {15, 0}, {32, 0}, {0xF010, 0}};
	for (const auto& c : cases) {
		abouts = 0;
		dialog.OnSysCommand(c.command, 0);
		EXPECT_EQ(abouts, c.opens) << c.command;
	}
	EXPECT_TRUE(dialog.isVisible());

	// The window menu offers the entry, which issues command 16.
	ASSERT_NE(dialog.systemMenu(), nullptr);
	// The loop keeps the last action that is not a separator. An entry added to the menu after the
	// About entry would be picked instead.
	QAction* entry = nullptr;
	for (QAction* action : dialog.systemMenu()->actions())
		if (!action->isSeparator())
			entry = action;
	ASSERT_NE(entry, nullptr);
	EXPECT_EQ(entry->text(), QStringLiteral("关于 Vestrel(&A)..."));
	abouts = 0;
	entry->trigger();
	EXPECT_EQ(abouts, 1);

	abouts = 0;
	Click(dialog, IDC_BUTTON_USAGE);
	EXPECT_EQ(abouts, 1);
}

// Calls the handler directly, since a click on a disabled button has no effect. It must switch the
// live controls back on and raise the stop flag, yet neither exchange data nor close the window.
TEST(MainDialog, CloseCameraWithoutAWorkerIsDisabledAndItsHandlerOnlyEnablesTheLiveControls)
{
	TestDialog dialog;
	const int live[] = {IDC_BUTTON_CAMERA_DECODE, IDC_CHECK_CAMERA_PROPERTY, IDC_CHECK_UTF8, IDC_CHECK_EXT_DECODE_DLL,
						IDC_CHECK_EXT_VIDEO_DLL};
	dialog.DisableLiveControls();
	for (int id : live)
		EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
	// Set in the member alone. As the handler makes no exchange, the status line on screen must
	// still be empty afterwards.
	dialog.m_strStatus = QStringLiteral("kept");
	dialog.exchanges = 0;
	EXPECT_FALSE(dialog.GetDlgItem(IDC_BUTTON_CLOSE_CAMERA)->isEnabled()) << "no run to stop";
	dialog.OnBnClickedCloseCamera();
	for (int id : live)
		EXPECT_TRUE(dialog.GetDlgItem(id)->isEnabled()) << id;
	EXPECT_EQ(dialog.exchanges, 0);
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QString());
	EXPECT_TRUE(dialog.m_bStopCamera);
	EXPECT_EQ(dialog.m_pCameraThread, nullptr);
	EXPECT_TRUE(dialog.isVisible());
}

// QDialog closes on Escape by default, so this guards the dialog's different behaviour from
// several controls and from the window itself. Ctrl+Q has to end in the same state as the close
// box, with Rejected and the stop flag raised.
TEST(MainDialog, EscapeLeavesTheWindowOpenAndCtrlQClosesIt)
{
	TestDialog dialog;
	for (int id : {IDC_CHECK_UTF8, IDC_EDIT_RESULT, IDC_BUTTON_DECODE_IMAGE, IDC_COMBO_CAMERA}) {
		dialog.GetDlgItem(id)->setFocus();
		// The key goes to the widget that really holds the focus, because a control such as the
		// editable combo box can pass the focus to an inner widget.
		QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
		EXPECT_TRUE(dialog.isVisible()) << id;
	}
	QTest::keyClick(&dialog, Qt::Key_Escape);
	EXPECT_TRUE(dialog.isVisible());
	QTest::keyClick(dialog.GetDlgItem(IDC_CHECK_UTF8), Qt::Key_Q, Qt::ControlModifier);
	EXPECT_FALSE(dialog.isVisible());
	EXPECT_EQ(dialog.result(), QDialog::Rejected);
	EXPECT_TRUE(dialog.m_bStopCamera) << "closed as the close box closes it";
}

TEST(MainDialog, DesktopShortcutsOpenCopyAndHelp)
{
	TestDialog dialog;
	int chosen = 0;
	int helps = 0;
	// Counts the request and returns an empty path, as if the user had cancelled, so no picture is
	// read.
	dialog.m_chooseFile = [&](QWidget*) { return ++chosen, QString(); };
	dialog.answer = [&](QDialog& modal) { return helps += qobject_cast<vestrel::CAboutDlg*>(&modal) ? 1 : 0, 0; };
	QWidget* button = dialog.GetDlgItem(IDC_BUTTON_USAGE);
	button->setFocus();
	QTest::keyClick(button, Qt::Key_O, Qt::ControlModifier);
	EXPECT_EQ(chosen, 1);
	QTest::keyClick(button, Qt::Key_F1);
	EXPECT_EQ(helps, 1);

	// Ctrl+C copies the result wherever the focus is, unless a field has text selected: then that text.
	dialog.m_strResult = QStringLiteral("the result");
	dialog.UpdateData(false);
	auto* box = Control<QPlainTextEdit>(dialog, IDC_EDIT_RESULT);
	QLineEdit* cameraField = dialog.m_cameraList->lineEdit();
	cameraField->setText(QStringLiteral("camera name"));
	// The casts give the list a single element type, which the range loop needs to deduce it.
	for (QWidget* focus : {button, static_cast<QWidget*>(box), static_cast<QWidget*>(cameraField)}) {
		// Clipboard and status line are emptied in each pass, so a copy made in an earlier pass
		// cannot satisfy the checks.
		QGuiApplication::clipboard()->clear();
		dialog.m_strStatus.clear();
		dialog.UpdateData(false);
		focus->setFocus();
		QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
		EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the result"))
			<< focus->metaObject()->className();
		EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("已复制"));
	}
	box->setFocus();
	QTextCursor cursor = box->textCursor();
	// Positions lie between characters: 4 is just before the "r" of "the result" and 10 is the
	// end, so the selection is "result".
	cursor.setPosition(4);
	cursor.setPosition(10, QTextCursor::KeepAnchor);
	box->setTextCursor(cursor);
	QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
	EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("result"));
}

// Walks the focus with Tab from the result box until it comes back there. Tab must leave the
// result box as well, although a plain text edit would normally insert a tab character.
TEST(MainDialog, TabFollowsTheLayoutAndPassesTheContactLineBy)
{
	TestDialog dialog;
	const int order[] = {IDC_EDIT_RESULT,           IDC_COMBO_CAMERA,
						 IDC_BUTTON_REFRESH_CAMERA, IDC_CHECK_UTF8,
						 IDC_CHECK_EXT_DECODE_DLL,  IDC_CHECK_EXT_VIDEO_DLL,
						 IDC_BUTTON_CAMERA_DECODE,  IDC_BUTTON_USAGE,
						 IDC_BUTTON_DECODE_IMAGE,   IDC_CHECK_CAMERA_PROPERTY,
						 IDC_BUTTON_COPY,           IDC_BUTTON_OPEN_LINK,
						 IDC_BUTTON_SCAN_SCREEN,    IDC_EDIT_RESULT};
	// Copy and Open link take no focus while disabled, nor Stop camera without a run (the focus test covers
	// its place in a run).
	dialog.m_strResult = QStringLiteral("https://example.com");
	dialog.UpdateData(false);
	dialog.GetDlgItem(IDC_EDIT_RESULT)->setFocus();
	for (int expected : order) {
		QWidget* focused = QApplication::focusWidget();
		// The focus can sit on an inner widget without an id of its own, for which IdOf gives
		// IDC_STATIC. The id is then taken from the parent, as with the line edit of the combo
		// box.
		const int id = dialog.IdOf(focused) != IDC_STATIC ? dialog.IdOf(focused) : dialog.IdOf(focused->parentWidget());
		EXPECT_EQ(id, expected);
		QTest::keyClick(focused, Qt::Key_Tab);
	}
}

// Replaces the camera count and the workers with small functions, so that the outcome does not
// depend on the hardware and no camera is opened.
TEST(MainDialog, CameraScanWithoutACameraSaysSoAndRefreshCountsTheCameras)
{
	TestDialog dialog;
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QString()) << "at start the status line stays empty, as designed";
	Click(dialog, IDC_BUTTON_REFRESH_CAMERA);
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("找到摄像头：%1 个").arg(dialog.m_cameraList->count()));

	bool started = false;
	dialog.m_directShowWorker = [&](vestrel::LiveDialog&) { started = true; };
	dialog.m_countCameras = [] { return 0; };
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("未找到摄像头"));
	EXPECT_EQ(dialog.m_pCameraThread, nullptr);
	EXPECT_FALSE(started);
	// The camera plug-in finds its own camera.
	dialog.m_cameraDllWorker = [&](vestrel::LiveDialog&) { started = true; };
	// The count is still 0 here, but with the plug-in ticked it must not stop the start. The
	// earlier "not found" message has to be gone as well.
	Click(dialog, IDC_CHECK_EXT_VIDEO_DLL);
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	EXPECT_TRUE(app_test::WaitUntil([&] { return started; }));
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QString());
}

TEST(MainDialog, EmptyPictureAreaSaysHowToStart)
{
	TestDialog dialog;
	vestrel::PictureArea* area = dialog.pictureArea();
	EXPECT_EQ(area->hint(), QStringLiteral("打开、拖放或粘贴图片，或识别屏幕"));
	// Taken before the hint is cleared. The two pictures differ in the hint alone, so equal
	// pictures would mean that its text was never drawn.
	const QImage withHint = area->grab().toImage();
	area->SetHint(QString());
	EXPECT_NE(area->grab().toImage(), withHint) << "the hint was not painted";
}

// Return acts like an OK button unless the focused control uses the key itself, as the result box
// and a push button do. A case that ends the dialog closes it, so each case opens a new one.
TEST(MainDialog, ReturnEndsWithASavingExchangeOnlyWhereNoControlTakesIt)
{
	const struct
	{
		int focus;
		bool ends;
	} cases[] = {
		{IDC_CHECK_EXT_DECODE_DLL, true}, {IDC_COMBO_CAMERA, true},  {IDC_EDIT_CONTACT, true},
		{IDC_EDIT_RESULT, false},         {IDC_BUTTON_USAGE, false},
	};
	for (const auto& c : cases) {
		TestDialog dialog;
		int modals = 0;
		dialog.answer = [&](QDialog&) { return ++modals, int(QDialog::Rejected); };
		// Ticked with the mouse; only a saving exchange brings it into the member.
		Click(dialog, IDC_CHECK_EXT_DECODE_DLL);
		QWidget* target = dialog.GetDlgItem(c.focus);
		// In an editable combo box the typing goes to its line edit, so the key must be sent
		// there.
		if (auto* combo = qobject_cast<QComboBox*>(target))
			target = combo->lineEdit();
		target->setFocus();
		QTest::keyClick(target, Qt::Key_Return);
		EXPECT_EQ(!dialog.isVisible(), c.ends) << c.focus;
		if (c.ends) {
			EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.focus;
			EXPECT_TRUE(dialog.m_bExtDecodeDll) << c.focus;
		}
		// A focused push button answers Return by clicking itself.
		EXPECT_EQ(modals, c.focus == IDC_BUTTON_USAGE ? 1 : 0) << c.focus;
	}
}

// An editable QComboBox adds typed text to its list on Return by default. Here the text must reach
// m_strCameraName through the closing save, while the list keeps its length.
TEST(MainDialog, ReturnInTheCameraFieldAddsNoEntry)
{
	TestDialog dialog;
	const int before = dialog.m_cameraList->count();
	dialog.m_cameraList->lineEdit()->setText(QStringLiteral("typed"));
	dialog.m_cameraList->lineEdit()->setFocus();
	QTest::keyClick(dialog.m_cameraList->lineEdit(), Qt::Key_Return);
	EXPECT_EQ(dialog.m_cameraList->count(), before);
	EXPECT_EQ(dialog.m_strCameraName, QStringLiteral("typed"));
}

// The stop flag must be raised on closing too, not only by the stop button, so that a running
// camera worker is told to end.
TEST(MainDialog, CloseBoxEndsTheDialog)
{
	TestDialog dialog;
	EXPECT_TRUE(dialog.close());
	EXPECT_FALSE(dialog.isVisible());
	EXPECT_EQ(dialog.result(), QDialog::Rejected);
	EXPECT_TRUE(dialog.m_bStopCamera);
}

// The folder goes and then only the part after the last dot, so "vestrel.1.0.bin" keeps
// "vestrel.1.0". A name without a dot stays whole.
TEST(Application, NameIsTheExecutableFileNameWithoutItsExtension)
{
	const struct
	{
		const char* path;
		const char* name;
	} cases[] = {
		{"/usr/bin/vestrel", "vestrel"},
		{"/opt/tools/Scanner.exe", "Scanner"},
		{"/home/u/vestrel.1.0.bin", "vestrel.1.0"},
		{"relative/renamed", "renamed"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(vestrel::ApplicationNameFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

TEST(Application, RunsTheMainDialogModallyUntilItEnds)
{
	app_test::GuiApp();
	QString shownTitle;
	// Closed the way a user would, once it is up.
	QTimer::singleShot(0, [&] {
		QWidget* dialog = QApplication::activeModalWidget();
		ASSERT_NE(dialog, nullptr);
		shownTitle = dialog->windowTitle();
		dialog->close();
	});
	EXPECT_EQ(vestrel::COrbiskApp().InitInstance(), 0);
	EXPECT_EQ(shownTitle, QStringLiteral("Vestrel (v1.0.0.4) - 二维码/条形码"));
	// The name is taken from the running executable, here the test program. Renaming that program
	// means changing this line too.
	EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("app_dialog_test"));
	EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Setting the text of the box drops its selection, so a load must leave the box alone when the
// text is unchanged. Otherwise nobody could select a result while live decoding runs.
TEST(MainDialog, LoadingTheSameResultKeepsTheUsersSelection)
{
	TestDialog dialog;
	auto* box = Control<QPlainTextEdit>(dialog, IDC_EDIT_RESULT);
	dialog.m_strResult = QStringLiteral("decoded text");
	dialog.UpdateData(false);
	box->selectAll();
	ASSERT_TRUE(box->textCursor().hasSelection());
	// Live decoding asks for a loading exchange with every frame.
	dialog.PostUpdateData(false);
	app_test::ServeEvents();
	EXPECT_TRUE(box->textCursor().hasSelection());
	dialog.m_strResult = QStringLiteral("new text");
	dialog.UpdateData(false);
	EXPECT_FALSE(box->textCursor().hasSelection());
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QStringLiteral("new text"));
}
