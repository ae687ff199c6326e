// The camera worker on a real thread against simulated devices and a stand-in dialog.

#include "FakeLiveDialog.h"
#include "camera/Scenes.h"
#include "camera/SimulatedV4l2.h"

#include "live/LiveFrame.h"
#include "live/LiveWorkers.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vestrel;
using testing_support::FakeLiveDialog;
using testing_support::Narrow;

namespace {

const std::string kOpened = "status:打开摄像头";
const std::string kFailed = "status:打开摄像头失败";

// The worker is handed only the dialog; the cameras reach it through the simulation. Devices and
// dialog settings therefore have to be in place before Run() starts the thread.
class DirectShowWorker : public ::testing::Test
{
protected:
	/// Runs the worker on its own thread until it ends by itself or `stop` says so.
	void Run(const std::function<void()>& whileRunning = {})
	{
		std::thread worker([this] { DirectShowDecodeThread(dialog); });
		if (whileRunning)
			whileRunning();
		// Returns only when the worker has ended, so the checks after Run() read requests and
		// reports that no longer change.
		worker.join();
	}

	// The returned reference lets a test adjust the device further, such as its scene or
	// capabilities, before the worker opens it.
	sim::Device& AddCamera(const std::string& node, const std::string& card)
	{
		sim::Device& d = sim.Add(node, card);
		d.pixelformat = V4L2_PIX_FMT_BGR24; // already 640 × 480, 921600 bytes
		return d;
	}

	sim::Simulation sim;
	FakeLiveDialog dialog;
};

// With an empty device list the worker stops after saving, without asking for the selection or
// showing a message.
TEST_F(DirectShowWorker, NoDeviceEndsSilently)
{
	Run();
	EXPECT_EQ(dialog.Requests(), std::vector<std::string>{"save"});
}

TEST_F(DirectShowWorker, NoSelectionAsksToChooseACamera)
{
	AddCamera("video0", "Cam");
	dialog.selection = -1;
	Run();
	EXPECT_EQ(dialog.Requests(),
			  (std::vector<std::string>{"save", "selection", "message:请从下拉列表中选择一个摄像头"}));
}

TEST_F(DirectShowWorker, NameMismatchAsksToRefreshTheList)
{
	// The saved name belongs to index 0 but the selection is 1, as when the list has changed since
	// it was filled. The worker must refuse instead of opening the wrong camera.
	AddCamera("video0", "Cam A");
	AddCamera("video1", "Cam B");
	dialog.settings.cameraName = u"Cam A";
	dialog.selection = 1;
	Run();
	EXPECT_EQ(dialog.Requests(),
			  (std::vector<std::string>{"save", "selection", "message:摄像头打开失败，请尝试刷新摄像头列表"}));
	EXPECT_EQ(sim.OpenDescriptors(), 0);
}

TEST_F(DirectShowWorker, OpensTheSelectedCameraDecodesFramesAndStops)
{
	// This reference is still used after the second camera is added, so the simulation must not
	// move devices it already holds.
	sim::Device& first = AddCamera("video0", "Cam A");
	sim::Device& second = AddCamera("video1", "Cam B");
	second.scene = testing_support::TopDownBgr(testing_support::QrScene("camera text"));
	dialog.settings.cameraName = u"Cam B";
	dialog.selection = 1;
	dialog.StopAfterReports(3);
	Run();

	EXPECT_EQ(dialog.Requests(), (std::vector<std::string>{"save", "selection", kOpened, "disable", "save"}));
	const auto reports = dialog.Reports();
	ASSERT_GE(reports.size(), 3u);
	for (const LiveReport& r : reports) {
		ASSERT_TRUE(r.result);
		EXPECT_EQ(Narrow(*r.result), "camera text");
		EXPECT_EQ(r.status, kDecodedStatus);
		// The width follows the frame's shape: 495 × 640 ÷ 480 = 660.
		EXPECT_EQ(r.drawnWidth, 660);
		EXPECT_EQ(r.drawnHeight, 480);
	}
	EXPECT_EQ(sim.OpenDescriptors(), 0);
	// The devices' counters are shared state of the simulation, so they are read under its lock.
	auto lock = sim.Lock();
	EXPECT_GE(first.opens, 1); // listed, never opened for capture
	EXPECT_EQ(first.streamOns, 0);
	EXPECT_FALSE(second.streaming);
}

// Selection and name both point at the unusable first camera, yet the run succeeds: the worker
// moves on to the next index without any failure status.
TEST_F(DirectShowWorker, FailingDeviceIsSkippedForTheNext)
{
	AddCamera("video0", "Cam A").caps = V4L2_CAP_VIDEO_CAPTURE; // neither streaming nor read()
	sim::Device& second = AddCamera("video1", "Cam B");
	second.scene = testing_support::TopDownBgr(testing_support::BlankScene());
	dialog.settings.cameraName = u"Cam A";
	dialog.selection = 0;
	dialog.StopAfterReports(2);
	Run();
	EXPECT_EQ(dialog.Requests(), (std::vector<std::string>{"save", "selection", kOpened, "disable", "save"}));
	const auto reports = dialog.Reports();
	ASSERT_GE(reports.size(), 2u);
	EXPECT_FALSE(reports[0].result);
	EXPECT_TRUE(reports[0].status.empty());
	EXPECT_EQ(sim.OpenDescriptors(), 0);
}

// The search runs forward from the selection and doesn't wrap round. Index 0 would work but is
// never tried; index 1 lacks the capabilities and index 2 gives no first frame, so the open fails.
TEST_F(DirectShowWorker, NoDeviceFromTheSelectionOnOpens)
{
	AddCamera("video0", "Cam A");
	AddCamera("video1", "Cam B").caps = V4L2_CAP_VIDEO_CAPTURE;
	AddCamera("video2", "Cam C").delivers = false; // opens, but never a first frame
	dialog.settings.cameraName = u"Cam B";
	dialog.selection = 1;
	Run();
	EXPECT_EQ(dialog.Requests(), (std::vector<std::string>{"save", "selection", kFailed}));
	EXPECT_TRUE(dialog.Reports().empty());
	EXPECT_EQ(sim.OpenDescriptors(), 0);
}

TEST_F(DirectShowWorker, PropertyPagesAskTheDialogForTheSize)
{
	sim::Device& d = AddCamera("video0", "Cam");
	d.bgrSizes = {{320, 240}, {640, 480}};
	dialog.settings.cameraName = u"Cam";
	dialog.settings.cameraProperty = true;
	// An index into the offered sizes: 0 picks 320 × 240, while the dialog is told that index 1,
	// 640 × 480, is the current one.
	dialog.chosenSize = 0;
	dialog.StopAfterReports(1);
	Run();
	EXPECT_EQ(dialog.Requests(), (std::vector<std::string>{"save", "selection", "choose", kOpened, "disable", "save"}));
	EXPECT_EQ(dialog.offeredSizes, (std::vector<std::pair<int, int>>{{320, 240}, {640, 480}}));
	EXPECT_EQ(dialog.offeredCurrent, 1);
	const auto reports = dialog.Reports();
	ASSERT_FALSE(reports.empty());
	// The picture's own width shows that the chosen size reached the device, because the drawn
	// width is 660 for either size.
	EXPECT_EQ(reports[0].picture.width(), 320u);
	EXPECT_EQ(reports[0].drawnWidth, 660); // 495 × 320 ÷ 240
}

TEST_F(DirectShowWorker, DeviceThatStopsDeliveringDoesNotHoldUpAStop)
{
	sim::Device& d = AddCamera("video0", "Cam");
	dialog.settings.cameraName = u"Cam";
	Run([&] {
		// Waiting for a report makes sure the worker is in its loop before the frames dry up. If
		// its wait for a frame had no end, the join in Run() would hang.
		ASSERT_TRUE(dialog.WaitForReports(1));
		d.delivers = false;
		dialog.Stop();
	});
	EXPECT_EQ(sim.OpenDescriptors(), 0);
}

TEST_F(DirectShowWorker, StopBeforeTheLoopStillDisablesTheControls)
{
	AddCamera("video0", "Cam");
	dialog.settings.cameraName = u"Cam";
	// The stop is set before the thread starts, so no frame is handled, but the opened status, the
	// disabling and the second save still come in order.
	dialog.Stop();
	Run();
	EXPECT_EQ(dialog.Requests(), (std::vector<std::string>{"save", "selection", kOpened, "disable", "save"}));
	EXPECT_TRUE(dialog.Reports().empty());
}

} // namespace
