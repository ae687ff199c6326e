// The camera plug-in: its buffer, its loader and the worker that drives it, with the test camera_dll.so.

#include "FakeLiveDialog.h"
#include "camera/Scenes.h"
#include "camera/TestCameraControl.h"
#include "support/Fixtures.h"

#include "camera/AutoBuffer.h"
#include "camera/CameraDllHelper.h"
#include "live/LiveFrame.h"
#include "live/LiveWorkers.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vestrel;
using testcamera::TestCamera;
using testing_support::FakeLiveDialog;
using testing_support::Narrow;

namespace {

// Both paths end in the same file name, so the folder alone decides whether a test gets the full
// library or the one without the copy export.
const std::filesystem::path kLibrary = std::filesystem::path(TEST_CAMERA_DIR) / "camera_dll.so";
const std::filesystem::path kNoCopyLibrary = std::filesystem::path(TEST_CAMERA_NO_COPY_DIR) / "camera_dll.so";
const std::string kFailed = "status:打开摄像头失败";

TEST(AutoBuffer, OwnsTheCountItWasMadeWith)
{
	// A zero count has to give a null pointer and not an empty allocation, so the pointer alone
	// tells whether there is memory to use.
	const util::autoBuffer<unsigned char> none(0);
	EXPECT_EQ(none.m_pBuffer, nullptr);
	EXPECT_EQ(none.m_nCount, 0u);
	const util::autoBuffer<unsigned char> some(1228800);
	ASSERT_NE(some.m_pBuffer, nullptr);
	EXPECT_EQ(some.m_nCount, 1228800u);
	// Writes the last element, index count − 1, so an allocation shorter than its count can show
	// up under a memory checker.
	some.m_pBuffer[1228799] = 1;
	// A copy would leave two owners of one pointer. The check runs at compile time, so making the
	// type copyable breaks the build here.
	static_assert(!std::is_copy_constructible_v<util::autoBuffer<unsigned char>>);
}

TEST(CameraDllHelper, BindsWhatTheLibraryExports)
{
	// A library that can't be found must not throw from the constructor. Every pointer stays null,
	// and VideoWidth() can still be called and gives 0.
	const CCameraDllHelper missing(std::filesystem::path(TEST_CAMERA_DIR) / "absent" / "camera_dll.so");
	EXPECT_EQ(missing.m_hModule, nullptr);
	EXPECT_EQ(missing.m_pfnInit, nullptr);
	EXPECT_EQ(missing.m_pfnUnInit, nullptr);
	EXPECT_EQ(missing.m_pfnCopyVideoData, nullptr);
	EXPECT_EQ(missing.VideoWidth(), 0u);

	const CCameraDllHelper full(kLibrary);
	EXPECT_NE(full.m_hModule, nullptr);
	EXPECT_NE(full.m_pfnInit, nullptr);
	EXPECT_NE(full.m_pfnUnInit, nullptr);
	EXPECT_NE(full.m_pfnCopyVideoData, nullptr);
	EXPECT_NE(full.m_pfnGetVideoWidth, nullptr);
	EXPECT_NE(full.m_pfnGetVideoHeight, nullptr);

	// Exports are bound one by one: the absent copy function leaves only its own pointer null, and
	// init is still found.
	const CCameraDllHelper noCopy(kNoCopyLibrary);
	EXPECT_NE(noCopy.m_pfnInit, nullptr);
	EXPECT_EQ(noCopy.m_pfnCopyVideoData, nullptr);
}

TEST(CameraDllHelper, DefaultLoadsOnlyFromTheExecutablesFolder)
{
	// The test executable's folder holds the test camera_dll.so; another working directory changes nothing.
	const auto before = std::filesystem::current_path();
	// The working directory belongs to the whole process, so it is changed only around the
	// constructor and put back before anything is checked.
	std::filesystem::current_path(testing_support::TempDir());
	const CCameraDllHelper helper;
	std::filesystem::current_path(before);
	EXPECT_NE(helper.m_pfnInit, nullptr);
}

// Gives each test a fresh dialog and a handle on kLibrary. The handle sets what the library
// delivers and afterwards reads how often the worker called it, so a test on another library needs
// its own TestCamera.
class CameraDllWorker : public ::testing::Test
{
protected:
	// The assertion returns from this helper only; after a failed set-up the test body still goes
	// on.
	void Configure(const std::vector<std::filesystem::path>& bmps, testcamera::Mode mode = testcamera::kNormal)
	{
		ASSERT_TRUE(camera.Configure(bmps, mode));
	}

	// The callback runs on the test's thread while the worker is busy. Without one, the worker
	// must end through StopAfterReports() or a failed open, or join() blocks for good. An ASSERT
	// inside the callback leaves just the callback, so the join still happens.
	void Run(const std::filesystem::path& library, const std::function<void()>& whileRunning = {})
	{
		std::thread worker([&] { CameraDllDecodeThread(dialog, library); });
		if (whileRunning)
			whileRunning();
		worker.join();
	}

	// The picture is made on first use and shared by the later tests in the process, so none of
	// them may change the file.
	static const std::filesystem::path& Qr()
	{
		static const auto scene = testing_support::QrScene("plug-in frame");
		return scene;
	}
	static const std::filesystem::path& Blank()
	{
		static const auto scene = testing_support::BlankScene();
		return scene;
	}

	TestCamera camera{kLibrary};
	FakeLiveDialog dialog;
};

TEST_F(CameraDllWorker, DecodesFramesKeepsTheTextAndStops)
{
	Configure({Qr(), Blank()});
	// The worker may deliver further reports before it sees the stop, so the checks ask for at
	// least four and look only at the first four.
	dialog.StopAfterReports(4);
	Run(kLibrary);

	EXPECT_EQ(dialog.Requests(), (std::vector<std::string>{"save", "disable", "save"}));
	const auto reports = dialog.Reports();
	ASSERT_GE(reports.size(), 4u);
	for (std::size_t i = 0; i < 4; ++i) {
		// The two pictures alternate: reports 0 and 2 show the code, 1 and 3 the blank. A blank
		// frame carries neither a result nor a status text.
		if (i % 2 == 0) {
			ASSERT_TRUE(reports[i].result) << i;
			EXPECT_EQ(Narrow(*reports[i].result), "plug-in frame");
			EXPECT_EQ(reports[i].status, kDecodedStatus);
		} else {
			EXPECT_FALSE(reports[i].result) << i;
			EXPECT_TRUE(reports[i].status.empty());
		}
		EXPECT_EQ(reports[i].drawnWidth, 640);
		EXPECT_EQ(reports[i].drawnHeight, 480);
	}
	EXPECT_EQ(camera.Calls(testcamera::kInit), 1);
	// A run that got as far as the loop calls UnInit twice for its one Init, so a plug-in has to
	// bear the repeated call.
	EXPECT_EQ(camera.Calls(testcamera::kUnInit), 2);
}

// The scene is set through kLibrary but the worker finds the library by itself, so both must reach
// the same loaded state for the text to arrive.
TEST_F(CameraDllWorker, LoadsFromBesideTheExecutable)
{
	Configure({Qr()});
	dialog.StopAfterReports(1);
	std::thread worker([&] { CameraDllDecodeThread(dialog); });
	worker.join();
	const auto reports = dialog.Reports();
	ASSERT_FALSE(reports.empty());
	ASSERT_TRUE(reports[0].result);
	EXPECT_EQ(Narrow(*reports[0].result), "plug-in frame");
}

// No stop is arranged: the failed open ends the worker, before it asks to disable the controls.
TEST_F(CameraDllWorker, MissingLibraryFailsToOpen)
{
	Run(std::filesystem::path(TEST_CAMERA_DIR) / "absent" / "camera_dll.so");
	EXPECT_EQ(dialog.Requests(), (std::vector<std::string>{"save", kFailed}));
}

TEST_F(CameraDllWorker, InitReturningFalseFailsToOpenAndUnInitsOnce)
{
	Configure({Qr()}, testcamera::kInitFalse);
	Run(kLibrary);
	EXPECT_EQ(dialog.Requests(), (std::vector<std::string>{"save", kFailed}));
	EXPECT_EQ(camera.Calls(testcamera::kUnInit), 1);
	EXPECT_EQ(camera.Calls(testcamera::kCopy), 0);
}

// Only a false return counts as failure. With the error code the worker goes on to deliver frames
// and ends with the same requests as a normal run.
TEST_F(CameraDllWorker, InitErrorCodeCountsAsSuccess)
{
	Configure({Qr()}, testcamera::kInitError);
	dialog.StopAfterReports(1);
	Run(kLibrary);
	EXPECT_EQ(dialog.Requests(), (std::vector<std::string>{"save", "disable", "save"}));
	ASSERT_FALSE(dialog.Reports().empty());
	EXPECT_EQ(camera.Calls(testcamera::kUnInit), 2);
}

TEST_F(CameraDllWorker, NoSizeMeansNoFramesUntilStopped)
{
	for (const auto mode : {testcamera::kZeroWidth, testcamera::kHugeSize}) {
		Configure({Qr()}, mode);
		// A stopped dialog keeps its stop and its requests, so each mode gets its own. The call
		// counts come from the shared camera; expecting 2 in both rounds relies on Configure()
		// starting them afresh.
		FakeLiveDialog local;
		std::thread worker([&] { CameraDllDecodeThread(local, kLibrary); });
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
		local.Stop();
		worker.join();
		EXPECT_EQ(local.Requests(), (std::vector<std::string>{"save", "disable", "save"})) << mode;
		EXPECT_TRUE(local.Reports().empty()) << mode;
		EXPECT_EQ(camera.Calls(testcamera::kCopy), 0) << mode;
		EXPECT_EQ(camera.Calls(testcamera::kUnInit), 2) << mode;
	}
}

TEST_F(CameraDllWorker, LibraryWithoutCopyExportYieldsNoFrames)
{
	// The counts are read from this second handle, since the worker loads the other library and
	// the fixture's camera sees nothing of it.
	TestCamera noCopy(kNoCopyLibrary);
	ASSERT_TRUE(noCopy.Configure({Qr()}));
	Run(kNoCopyLibrary, [&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
		dialog.Stop();
	});
	EXPECT_EQ(dialog.Requests(), (std::vector<std::string>{"save", "disable", "save"}));
	EXPECT_TRUE(dialog.Reports().empty());
	EXPECT_EQ(noCopy.Calls(testcamera::kUnInit), 2);
}

TEST_F(CameraDllWorker, FailedCopiesArePassedOver)
{
	Configure({Qr()}, testcamera::kCopyEveryOther);
	dialog.StopAfterReports(3);
	Run(kLibrary);
	const auto reports = dialog.Reports();
	ASSERT_GE(reports.size(), 3u);
	for (const auto& r : reports)
		ASSERT_TRUE(r.result);
	// Three reports need three good copies, and with every other copy failing at least two
	// failures lie between them: 3 + 2 = 5.
	EXPECT_GE(camera.Calls(testcamera::kCopy), 5);
}

// Doubling both sides makes a frame four times as large, so copying it into a buffer sized for the
// first frames would overrun it.
TEST_F(CameraDllWorker, SizeChangeNeverReadsOrWritesPastTheBuffer)
{
	// After two frames the library reports, and would write, twice the width and height.
	Configure({Qr()}, testcamera::kSizeChanges);
	Run(kLibrary, [&] {
		ASSERT_TRUE(dialog.WaitForReports(1));
		// Leaves time after the first report for the refused second frame and for later rounds,
		// which must not raise the copy count above 2.
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
		dialog.Stop();
	});
	EXPECT_EQ(dialog.Reports().size(), 1u); // the second frame is refused, later ones never copied
	EXPECT_EQ(camera.Calls(testcamera::kCopy), 2);
	EXPECT_EQ(camera.Calls(testcamera::kUnInit), 2);
}

} // namespace
