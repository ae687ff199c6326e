// Live decoding end to end: the real dialog on Qt's offscreen platform, its real workers, frames from the
// test camera_dll.so beside this executable (where the program looks for it) or from a simulated camera.

#include "camera/Scenes.h"
#include "camera/SimulatedV4l2.h"
#include "camera/TestCameraControl.h"

#include "app/GuiTest.h"
#include "app/PictureArea.h"
#include "camera/CameraDllHelper.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>

using namespace vestrel::res;
using app_test::Click;
using app_test::TestDialog;
using app_test::TextOf;
using app_test::WaitUntil;

namespace {

const QString kDecoded = QStringLiteral("解码成功");
const int kLiveControls[] = {IDC_BUTTON_CAMERA_DECODE, IDC_CHECK_CAMERA_PROPERTY, IDC_CHECK_UTF8,
							 IDC_CHECK_EXT_DECODE_DLL, IDC_CHECK_EXT_VIDEO_DLL};

const std::filesystem::path& QrScene()
{
	static const auto scene = testing_support::QrScene("end to end");
	return scene;
}

const std::filesystem::path& BlankScene()
{
	static const auto scene = testing_support::BlankScene();
	return scene;
}

bool LiveControlsEnabled(const TestDialog& dialog, bool enabled)
{
	for (int id : kLiveControls)
		if (dialog.GetDlgItem(id)->isEnabled() != enabled)
			return false;
	return true;
}

class LiveDialogEndToEnd : public ::testing::Test
{
protected:
	LiveDialogEndToEnd() : camera(vestrel::DefaultCameraDllPath()) {}

	/// Ticks 1013 and presses "摄像头解码".
	void StartPlugIn(TestDialog& dialog)
	{
		if (!app_test::Ticked(dialog, IDC_CHECK_EXT_VIDEO_DLL))
			Click(dialog, IDC_CHECK_EXT_VIDEO_DLL);
		Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	}

	bool Shows(const TestDialog& dialog, const QString& result, const QString& status)
	{
		return WaitUntil(
			[&] { return TextOf(dialog, IDC_EDIT_RESULT) == result && TextOf(dialog, IDC_STATIC_STATUS) == status; });
	}

	testcamera::TestCamera camera;
};

TEST_F(LiveDialogEndToEnd, PlugInFramesShowTheTextKeepItAndStop)
{
	ASSERT_TRUE(camera.Configure({QrScene()}));
	TestDialog dialog;
	StartPlugIn(dialog);
	ASSERT_TRUE(Shows(dialog, QStringLiteral("end to end"), kDecoded));
	EXPECT_TRUE(LiveControlsEnabled(dialog, false));
	const vestrel::PictureArea* area = dialog.pictureArea();
	EXPECT_EQ(area->picture().size(), QSize(640, 480));
	EXPECT_TRUE(app_test::ShownWhole(*area));

	// The QR Code leaves the scene: the text stays, the status empties.
	ASSERT_TRUE(camera.Configure({BlankScene()}));
	ASSERT_TRUE(Shows(dialog, QStringLiteral("end to end"), QString()));

	Click(dialog, IDC_BUTTON_CLOSE_CAMERA);
	EXPECT_TRUE(LiveControlsEnabled(dialog, true));
	ASSERT_TRUE(WaitUntil([&] { return camera.Calls(testcamera::kUnInit) == 2; }));
	const int copies = camera.Calls(testcamera::kCopy);
	QCoreApplication::processEvents();
	EXPECT_EQ(camera.Calls(testcamera::kCopy), copies);
}

TEST_F(LiveDialogEndToEnd, RestartAfterAStopAndDuringARun)
{
	ASSERT_TRUE(camera.Configure({QrScene()}));
	TestDialog dialog;
	StartPlugIn(dialog);
	ASSERT_TRUE(Shows(dialog, QStringLiteral("end to end"), kDecoded));
	Click(dialog, IDC_BUTTON_CLOSE_CAMERA);
	// The stop does not wait: the run ends on its own, and must have before the counters are reset.
	ASSERT_TRUE(WaitUntil([&] { return camera.Calls(testcamera::kUnInit) == 2; }));

	// A new run after the stop: the library is opened anew and decodes again.
	ASSERT_TRUE(camera.Configure({BlankScene(), QrScene()}));
	dialog.m_strResult.clear();
	dialog.UpdateData(false);
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	ASSERT_TRUE(Shows(dialog, QStringLiteral("end to end"), kDecoded));
	EXPECT_EQ(camera.Calls(testcamera::kInit), 1);

	// Pressing "摄像头解码" while a run goes on ends that run before the next one opens the library.
	dialog.GetDlgItem(IDC_BUTTON_CAMERA_DECODE)->setEnabled(true);
	Click(dialog, IDC_BUTTON_CAMERA_DECODE);
	ASSERT_TRUE(WaitUntil([&] { return camera.Calls(testcamera::kInit) == 2; }));
	EXPECT_EQ(camera.Calls(testcamera::kUnInit), 2); // the ended run's two; the new one still runs
	Click(dialog, IDC_BUTTON_CLOSE_CAMERA);
	ASSERT_TRUE(WaitUntil([&] { return camera.Calls(testcamera::kUnInit) == 4; }));
}

TEST_F(LiveDialogEndToEnd, ClosingTheDialogDuringARunEndsTheWorker)
{
	ASSERT_TRUE(camera.Configure({QrScene()}));
	{
		TestDialog dialog;
		StartPlugIn(dialog);
		ASSERT_TRUE(Shows(dialog, QStringLiteral("end to end"), kDecoded));
		dialog.close();
		EXPECT_EQ(camera.Calls(testcamera::kUnInit), 2);
	}
	QCoreApplication::processEvents();
}

TEST_F(LiveDialogEndToEnd, ClosingTheDialogWhileTheCameraOpensEndsTheWorker)
{
	ASSERT_TRUE(camera.Configure({QrScene()}, testcamera::kSlowInit));
	{
		TestDialog dialog;
		StartPlugIn(dialog);
		ASSERT_TRUE(WaitUntil([&] { return camera.Calls(testcamera::kInit) == 1; }));
		dialog.done(0); // the worker still disables the controls, then sees the stop
		EXPECT_EQ(camera.Calls(testcamera::kUnInit), 2);
		EXPECT_EQ(camera.Calls(testcamera::kCopy), 0);
	}
	QCoreApplication::processEvents();
}

TEST_F(LiveDialogEndToEnd, SimulatedCameraFramesShowTheText)
{
	sim::Simulation simulation;
	sim::Device& device = simulation.Add("video0", "Sim Cam");
	device.pixelformat = V4L2_PIX_FMT_BGR24;
	device.scene = testing_support::TopDownBgr(QrScene());
	TestDialog dialog; // lists the simulated camera
	ASSERT_EQ(dialog.m_cameraList->count(), 1);
	EXPECT_EQ(dialog.m_cameraList->itemText(0), QStringLiteral("Sim Cam"));
	Click(dialog, IDC_BUTTON_CAMERA_DECODE); // 1008 is ticked: the size dialog is answered with Cancel
	ASSERT_TRUE(Shows(dialog, QStringLiteral("end to end"), kDecoded));
	EXPECT_TRUE(LiveControlsEnabled(dialog, false));
	EXPECT_EQ(dialog.pictureArea()->picture().size(), QSize(640, 480));
	dialog.close();
	EXPECT_EQ(simulation.OpenDescriptors(), 0);
}

} // namespace
