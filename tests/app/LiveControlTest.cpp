// The dialog's side of live decoding, with worker procedures of the test's own on real threads:
// start, stop and restart, the requests a worker makes, its posted reports, and every way the
// dialog ends while a worker still makes blocking requests.

#include "GuiTest.h"

#include "app/FrameSizeDialog.h"
#include "app/PictureArea.h"
#include "res/Resource.h"
#include "support/Fixtures.h"

#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace vestrel::res;
using namespace std::chrono_literals;
using app_test::Click;
using app_test::TestDialog;
using app_test::TextOf;
using app_test::WaitUntil;
using vestrel::LiveDialog;
using vestrel::LiveReport;

namespace {

// The controls that DisableLiveControls greys and that a stop, or a start that fails, has to
// enable again.
const int kLiveControls[] = {IDC_BUTTON_CAMERA_DECODE, IDC_CHECK_CAMERA_PROPERTY, IDC_CHECK_UTF8,
							 IDC_CHECK_EXT_DECODE_DLL, IDC_CHECK_EXT_VIDEO_DLL};

/// Counts worker runs and how many ever overlapped.
struct WorkerLog
{
	std::atomic<int> started = 0;
	std::atomic<int> running = 0;
	std::atomic<int> mostAtOnce = 0;
	std::atomic<int> finished = 0;
	// Counts turns of the worker's loop over all runs; it is not reset by a restart.
	std::atomic<int> passes = 0;

	void Enter()
	{
		++started;
		const int now = ++running;
		// Raises the maximum without a lock. A failed exchange reloads `seen`, so the loop ends
		// once the stored value is at least `now`: with 1 stored and a second worker entering, 2
		// is written.
		for (int seen = mostAtOnce; now > seen && !mostAtOnce.compare_exchange_weak(seen, now);)
			;
	}
	void Leave()
	{
		// Lowered before `finished` is raised, so whoever sees a run counted as finished no longer
		// finds it among the running.
		--running;
		++finished;
	}
};

// A result of nullopt leaves the shown text as it is, while the status is replaced even by an
// empty one.
LiveReport Report(std::optional<std::u16string> result, std::u16string status)
{
	LiveReport report;
	report.result = std::move(result);
	report.status = std::move(status);
	return report;
}

/// Spins without serving events, for waits the UI thread must not take part in.
template <class Done>
bool SpinUntil(Done done)
{
	// Gives up after 5000 sleeps of 1 ms, roughly five seconds or more, and asks once again at the
	// end so that a late success counts.
	for (int i = 0; i < 5000 && !done(); ++i)
		std::this_thread::sleep_for(1ms);
	return done();
}

} // namespace

TEST(LiveControl, StartShowsTheRestartStatusThenRunsTheChosenSource)
{
	TestDialog dialog;
	std::atomic<int> directShow = 0;
	std::atomic<int> plugIn = 0;
	dialog.m_directShowWorker = [&](LiveDialog&) { ++directShow; };
	dialog.m_cameraDllWorker = [&](LiveDialog&) { ++plugIn; };
	// Building and showing the dialog has already recorded statuses; clearing leaves just those of
	// the start.
	dialog.shownStatuses.clear();
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	// The restart text is shown first and then emptied, each by its own loading exchange, which is
	// why two entries are expected.
	EXPECT_EQ(dialog.shownStatuses, (QStringList{QStringLiteral("正在重启摄像头 ....."), QString()}));
	EXPECT_NE(dialog.m_pCameraThread, nullptr);
	EXPECT_FALSE(dialog.m_bStopCamera);
	EXPECT_TRUE(WaitUntil([&] { return directShow == 1; }));

	// Check box 1013 chooses the camera plug-in at the next start; the ended worker is stopped first.
	Click(dialog, IDC_CHECK_EXT_VIDEO_DLL);
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	EXPECT_TRUE(WaitUntil([&] { return plugIn == 1; }));
	// Still 1 after the second start: the choice is made anew at each start, and the other source
	// did not run along with it.
	EXPECT_EQ(directShow, 1);
}

TEST(LiveControl, WorkerRequestsAreServedOnTheUiThread)
{
	TestDialog dialog;
	dialog.m_cameraList->clear();
	dialog.m_cameraList->addItems({QStringLiteral("Cam A"), QStringLiteral("Cam B")});
	// Index 1 is not the default, so a request that returned a fixed 0 would be noticed.
	dialog.m_cameraList->setCurrentIndex(1);
	Click(dialog, IDC_CHECK_UTF8);

	QStringList messages;
	QThread* modalThread = nullptr;
	// Answers both kinds of modal dialog the worker asks for and notes the thread it runs on,
	// which has to be the dialog's own.
	dialog.answer = [&](QDialog& modal) {
		modalThread = QThread::currentThread();
		if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
			messages << box->windowTitle() + QStringLiteral("|") + box->text();
			return int(QMessageBox::Ok);
		}
		if (auto* sizes = qobject_cast<vestrel::FrameSizeDialog*>(&modal)) {
			EXPECT_EQ(sizes->list()->count(), 3);
			EXPECT_EQ(sizes->Selection(), 0);
			sizes->list()->setCurrentRow(2);
			return int(QDialog::Accepted);
		}
		return int(QDialog::Rejected);
	};

	vestrel::LiveSettings settings;
	// -2 is a value the requests below do not return (-1 means cancelled), so a request that never
	// ran shows up.
	int selection = -2;
	int chosen = -2;
	int areaHeight = -1;
	std::atomic<bool> done = false;
	dialog.m_directShowWorker = [&](LiveDialog& live) {
		settings = live.SaveSettings();
		selection = live.CameraSelection();
		live.ShowStatus(u"打开摄像头");
		live.DisableLiveControls();
		live.ShowMessage(u"请从下拉列表中选择一个摄像头");
		chosen = live.ChooseFrameSize({{640, 480}, {320, 240}, {1280, 720}}, 0);
		areaHeight = live.PictureAreaHeight();
		// Set last. The test reads the plain variables above only after seeing this atomic, which
		// orders the worker's writes before those reads.
		done = true;
	};
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	// WaitUntil and not SpinUntil: the worker's requests block until the UI thread serves them, so
	// spinning here would leave the worker stuck.
	ASSERT_TRUE(WaitUntil([&] { return done.load(); }));

	EXPECT_TRUE(settings.utf8);
	EXPECT_TRUE(settings.cameraProperty);
	EXPECT_FALSE(settings.extDecodeDll);
	EXPECT_FALSE(settings.extVideoDll);
	EXPECT_EQ(settings.cameraName, u"Cam B");
	EXPECT_EQ(selection, 1);
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("打开摄像头"));
	// The worker has already returned, yet the controls stay disabled until the stop click further
	// down.
	for (int id : kLiveControls)
		EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
	EXPECT_EQ(messages,
			  QStringList{QCoreApplication::applicationName() + QStringLiteral("|请从下拉列表中选择一个摄像头")});
	EXPECT_EQ(chosen, 2);
	EXPECT_EQ(modalThread, dialog.thread());
	EXPECT_EQ(areaHeight, dialog.pictureArea()->height());

	// Cancel keeps the device's size.
	dialog.answer = [](QDialog&) { return int(QDialog::Rejected); };
	EXPECT_EQ(dialog.ChooseFrameSize({{640, 480}}, 0), -1);
	Click(dialog, IDC_BUTTON_CLOSE_CAMERA);
	for (int id : kLiveControls)
		EXPECT_TRUE(dialog.GetDlgItem(id)->isEnabled()) << id;
}

TEST(LiveControl, PostedReportsShowTextStatusAndFrame)
{
	TestDialog dialog;
	std::atomic<bool> posted = false;
	dialog.m_directShowWorker = [&](LiveDialog& live) {
		LiveReport decoded = Report(u"第一帧\r\n文本", u"解码成功");
		decoded.picture = vestrel::kit::Picture::Create(4, 2);
		// The picture's row 0 is its bottom line. In a picture two pixels high this pixel
		// therefore appears at y = 1 of the top-down QImage, where the check below looks for it.
		decoded.picture.setPixel(0, 0, {255, 0, 0});
		decoded.drawnWidth = 40;
		decoded.drawnHeight = 20;
		live.PostLiveReport(std::move(decoded));
		// A frame that decodes nothing keeps the text and empties the status.
		live.PostLiveReport(Report(std::nullopt, u""));
		posted = true;
	};
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	// Spinning keeps the UI thread from taking the first report before the second has been posted;
	// otherwise they could not merge.
	ASSERT_TRUE(SpinUntil([&] { return posted.load(); }));
	// Drops the exchanges made by the start, leaving the delivery of the reports as the one thing
	// counted.
	dialog.exchanges = 0;
	app_test::ServeEvents();
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QStringLiteral("第一帧\r\n文本"));
	EXPECT_EQ(dialog.m_strResult, QStringLiteral("第一帧\r\n文本"));
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QString());
	// The UI had not shown the first report when the second came, so the two merged into one posted
	// update (exchanged once): the first frame's text and picture, the second frame's status.
	EXPECT_EQ(dialog.exchanges, 1) << "unshown reports merge into one posted update";
	const vestrel::PictureArea* area = dialog.pictureArea();
	ASSERT_EQ(area->picture().size(), QSize(4, 2));
	EXPECT_EQ(area->picture().pixel(0, 1), qRgb(255, 0, 0));
	EXPECT_TRUE(app_test::ShownWhole(*area));
}

TEST(LiveControl, ReportsOfAStoppedRunAreDropped)
{
	TestDialog dialog;
	std::atomic<bool> postedBeforeStop = false;
	std::atomic<bool> postedAfterStop = false;
	dialog.m_directShowWorker = [&](LiveDialog& live) {
		live.PostLiveReport(Report(u"before the stop", u"解码成功"));
		postedBeforeStop = true;
		while (!live.StopRequested())
			std::this_thread::sleep_for(1ms);
		// Posted after the stop on purpose: a report queued before the stop and one made after it
		// must both be ignored.
		live.PostLiveReport(Report(u"after the stop", u"解码成功"));
		postedAfterStop = true;
	};
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	ASSERT_TRUE(SpinUntil([&] { return postedBeforeStop.load(); }));
	// The first report waits in the queue while the stop comes.
	Click(dialog, IDC_BUTTON_CLOSE_CAMERA);
	ASSERT_TRUE(SpinUntil([&] { return postedAfterStop.load(); }));
	app_test::ServeEvents();
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), QString());
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QString());
	// The member is checked as well as the control, since a later exchange would bring a leftover
	// value back to the screen.
	EXPECT_EQ(dialog.m_strResult, QString());
}

TEST(LiveControl, StopReturnsAtOnceAndARestartWaitsForTheOldWorkersEnd)
{
	TestDialog dialog;
	WorkerLog log;
	dialog.m_directShowWorker = [&](LiveDialog& live) {
		log.Enter();
		while (!live.StopRequested()) {
			++log.passes;
			std::this_thread::sleep_for(1ms);
		}
		// Releasing the camera takes a while, and asks the dialog for things meanwhile.
		std::this_thread::sleep_for(100ms);
		// A restart that waited for the thread without answering or releasing this request would
		// hang here.
		live.ShowStatus(u"");
		log.Leave();
	};
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	ASSERT_TRUE(SpinUntil([&] { return log.passes > 0; }));
	Click(dialog, IDC_BUTTON_CLOSE_CAMERA);
	// The worker's 100 ms release phase keeps it running at this point, which shows that the click
	// did not wait for it.
	EXPECT_EQ(log.running, 1) << "the stop only asks";
	EXPECT_EQ(dialog.m_pCameraThread, nullptr);

	for (int restart = 1; restart <= 3; ++restart) {
		Click(dialog, IDC_BUTTON_CAMERA_DECODE);
		// From the second round on no stop was clicked, so the start itself has to stop the
		// running worker and wait for it. In round 2, three workers have started and two have
		// ended.
		EXPECT_EQ(log.finished, restart) << "the previous worker has ended";
		ASSERT_TRUE(SpinUntil([&] { return log.passes > 0 && log.started == restart + 1; }));
	}
	EXPECT_EQ(log.mostAtOnce, 1);
	dialog.close();
	// One first start and three restarts make four runs; close has to wait for the last of them
	// before it returns.
	EXPECT_EQ(log.finished, 4);
}

TEST(LiveControl, StillDecodeStopsTheWorkerAndKeepsItsOwnResult)
{
	TestDialog dialog;
	WorkerLog log;
	dialog.m_directShowWorker = [&](LiveDialog& live) {
		log.Enter();
		while (!live.StopRequested()) {
			live.PostLiveReport(Report(u"live", u"解码成功"));
			std::this_thread::sleep_for(2ms);
		}
		live.PostLiveReport(Report(u"late", u""));
		live.ShowStatus(u"");
		log.Leave();
	};
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	ASSERT_TRUE(WaitUntil([&] { return TextOf(dialog, IDC_EDIT_RESULT) == QStringLiteral("live"); }));
	const QString sample = QString::fromStdString((testing_support::SourceDir() / "samples/qrcode.bmp").string());
	// Runs while the decode click is being handled, so the check inside catches a worker that is
	// stopped only after the user has picked a file.
	dialog.m_chooseFile = [&](QWidget*) {
		EXPECT_EQ(log.finished, 1) << "the worker ended before the file was chosen";
		return sample;
	};
	Click(dialog, IDC_BUTTON_DECODE_IMAGE);
	const QString qrText = QStringLiteral("Vestrel reads QR Codes: https://example.com/vestrel");
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), qrText);
	// Serves events for 50 ms, time enough for a "late" report still in the queue to overwrite the
	// still result if it were not dropped.
	QTest::qWait(50);
	EXPECT_EQ(TextOf(dialog, IDC_EDIT_RESULT), qrText);
	EXPECT_EQ(TextOf(dialog, IDC_STATIC_STATUS), QStringLiteral("解码成功"));
}

namespace {

/// Every way the dialog can end while its worker is busy with blocking requests.
enum class Ending { CloseBox, CtrlQ, Return, Destructor };

/// A worker that keeps asking the dialog for things, before and after the stop request.
struct BusyWorker
{
	WorkerLog log;
	// -2 means the request was not reached; after a stop it has to come back as -1, as if
	// cancelled.
	std::atomic<int> chosenAfterStop = -2;

	void operator()(LiveDialog& live)
	{
		log.Enter();
		// The requests in this loop block on the UI thread, so a growing pass count shows that
		// they are being served, and an ending nearly always meets one in progress.
		while (!live.StopRequested()) {
			live.SaveSettings();
			live.ShowStatus(u"打开摄像头");
			live.CameraSelection();
			live.PostLiveReport(Report(u"frame", u"解码成功"));
			++log.passes;
		}
		// After the stop the dialog may already be closing. These requests have to return without
		// showing anything, or the worker would never reach Leave.
		live.DisableLiveControls();
		live.ShowMessage(u"摄像头打开失败，请尝试刷新摄像头列表");
		chosenAfterStop = live.ChooseFrameSize({{640, 480}}, 0);
		live.ShowStatus(u"打开摄像头失败");
		log.Leave();
	}
};

// Starts a busy worker, ends the dialog in the given way and checks that the ending itself waited
// for the worker.
void EndWhileBusy(Ending ending)
{
	auto dialog = std::make_unique<TestDialog>();
	int modals = 0;
	dialog->answer = [&](QDialog&) { return ++modals, int(QDialog::Accepted); };
	// Shared with the hook, so the counters can still be read after the destructor case has
	// destroyed the dialog.
	auto worker = std::make_shared<BusyWorker>();
	dialog->m_directShowWorker = [worker](LiveDialog& live) { (*worker)(live); };
	Click(*dialog, IDC_BUTTON_CAMERA_DECODE);
	ASSERT_TRUE(WaitUntil([&] { return worker->log.passes > 20; }));

	switch (ending) {
	case Ending::CloseBox:
		EXPECT_TRUE(dialog->close());
		break;
	case Ending::CtrlQ:
		// Sent to a child control, so the shortcut has to work wherever the focus is inside the
		// dialog.
		QTest::keyClick(dialog->GetDlgItem(IDC_CHECK_UTF8), Qt::Key_Q, Qt::ControlModifier);
		break;
	case Ending::Return:
		dialog->GetDlgItem(IDC_CHECK_UTF8)->setFocus();
		QTest::keyClick(dialog->GetDlgItem(IDC_CHECK_UTF8), Qt::Key_Return);
		break;
	case Ending::Destructor:
		dialog.reset();
		break;
	}
	// Checked without serving events or waiting, so the worker must have ended before the close,
	// key or destructor call returned.
	EXPECT_EQ(worker->log.finished, 1);
	EXPECT_EQ(worker->log.running, 0);
	// Nobody is asked anything by a dialog that is going away.
	EXPECT_EQ(modals, 0);
	EXPECT_EQ(worker->chosenAfterStop, -1);
	if (dialog) {
		EXPECT_FALSE(dialog->isVisible());
		// Return accepts the dialog; the close box and Ctrl+Q reject it. The destructor case skips
		// this block because its pointer is null.
		EXPECT_EQ(dialog->result(), ending == Ending::Return ? QDialog::Accepted : QDialog::Rejected);
		// Delivers what the worker left in the queue, which a hidden dialog has to survive, before
		// the dialog is destroyed.
		app_test::ServeEvents();
		dialog.reset();
	}
}

} // namespace

TEST(LiveControl, ClosingWhileTheWorkerMakesBlockingRequestsEndsCleanly)
{
	EndWhileBusy(Ending::CloseBox);
}
TEST(LiveControl, CtrlQWhileTheWorkerMakesBlockingRequestsEndsCleanly)
{
	EndWhileBusy(Ending::CtrlQ);
}
TEST(LiveControl, ReturnWhileTheWorkerMakesBlockingRequestsEndsCleanly)
{
	EndWhileBusy(Ending::Return);
}
TEST(LiveControl, DestroyingTheDialogWaitsForItsWorker)
{
	EndWhileBusy(Ending::Destructor);
}

TEST(LiveControl, ModalRunEndsCleanlyWithAWorkerStartedInside)
{
	TestDialog dialog;
	// The constructor has already shown the dialog; hiding it lets exec show it again as a modal
	// one.
	dialog.hide();
	BusyWorker worker;
	dialog.m_directShowWorker = [&](LiveDialog& live) { worker(live); };
	// The timer fires once exec's event loop runs, so the worker starts inside the modal run. The
	// nested timer gives it 50 ms of requests before the close.
	QTimer::singleShot(0, &dialog, [&] {
		Click(dialog, IDC_BUTTON_CAMERA_DECODE);
		QTimer::singleShot(50, &dialog, [&] { dialog.close(); });
	});
	EXPECT_EQ(dialog.exec(), QDialog::Rejected);
	EXPECT_EQ(worker.log.finished, 1);
}

TEST(LiveControl, RealCameraPlugInWorkerWithoutItsLibraryReportsTheFailure)
{
	// No camera_dll.so lies beside this executable, so the real worker cannot open a camera.
	TestDialog dialog;
	Click(dialog, IDC_CHECK_EXT_VIDEO_DLL);
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	EXPECT_TRUE(WaitUntil([&] { return TextOf(dialog, IDC_STATIC_STATUS) == QStringLiteral("打开摄像头失败"); }));
	// No stop is clicked: the failed start has to enable the controls itself, and before its
	// status text appears, since nothing waits in between.
	for (int id : kLiveControls)
		EXPECT_TRUE(dialog.GetDlgItem(id)->isEnabled()) << id;
}
