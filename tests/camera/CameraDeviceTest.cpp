// CCameraDS against simulated Video4Linux devices.

#include "SimulatedV4l2.h"

#include "camera/CameraDS.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstring>

using vestrel::CameraOpenFailure;
using vestrel::CameraOpenFailureText;
using vestrel::CCameraDS;

namespace {

/// A BGR24 scene, top row first, in which every row has its own grey level and column 0 is red.
std::vector<unsigned char> RowScene(uint32_t width, uint32_t height)
{
	// The width is widened to std::size_t first, so the product is computed at that width instead
	// of in 32 bits.
	std::vector<unsigned char> scene(std::size_t{width} * height * 3);
	for (uint32_t y = 0; y < height; ++y)
		for (uint32_t x = 0; x < width; ++x) {
			unsigned char* p = scene.data() + (std::size_t{y} * width + x) * 3;
			// The level wraps at 256, so row 300 gets 44 like row 44. Rows y and 479 - y still
			// differ, because their distance is odd and so no multiple of 256; an upside-down
			// frame cannot pass.
			p[0] = p[1] = p[2] = static_cast<unsigned char>(y);
			// Grey pixels look the same with blue and red swapped; this red column (0, 0, 255 in
			// B, G, R order) reveals a swap and also a sideways shift.
			if (x == 0)
				p[0] = p[1] = 0, p[2] = 255;
		}
	return scene;
}

// GoogleTest builds a new fixture for each test, so each body starts with an empty simulation
// already installed behind the V4L2 calls.
class CameraDevice : public ::testing::Test
{
protected:
	sim::Simulation sim;
};

TEST_F(CameraDevice, ListsCaptureNodesInNumberOrder)
{
	// None of these names is "video" followed by digits alone, so none may be counted.
	sim.AddOtherEntries({"null", "video", "videoX", "video1a", "vbi0"});
	sim.Add("video10", "Late Cam");
	sim.Add("video0", "First Cam");
	// A node that does not capture video is left out altogether and takes no index, so index 1
	// below is video2.
	sim.Add("video1", "Metadata").caps = V4L2_CAP_META_CAPTURE;
	sim.Add("video2", "Locked").openable = false;
	sim.Add("video3", "Mute").queryable = false;
	sim.Add("video4", "摄像头 HD");

	// Indices 0 to 4 stand for video0, video2, video3, video4 and video10: numeric order, where a
	// text sort would put video10 before video2.
	EXPECT_EQ(CCameraDS::DeviceCount(), 5);
	EXPECT_EQ(CCameraDS::DeviceName(0), u"First Cam");
	EXPECT_EQ(CCameraDS::DeviceName(1), u""); // cannot be opened: keeps its place
	EXPECT_EQ(CCameraDS::DeviceName(2), u""); // cannot be queried: keeps its place
	EXPECT_EQ(CCameraDS::DeviceName(3), u"摄像头 HD");
	EXPECT_EQ(CCameraDS::DeviceName(4), u"Late Cam"); // video10 after video4
	EXPECT_EQ(CCameraDS::DeviceName(5), u"");
	EXPECT_EQ(CCameraDS::DeviceName(-1), u"");

	std::string node;
	EXPECT_TRUE(CCameraDS::BindDevice(4, node));
	EXPECT_EQ(node, "/dev/video10");
	// Cleared so that the path from the previous call cannot be mistaken for this call's answer.
	node.clear();
	// True does not promise a usable node: video3 cannot be queried, so the path stays empty. The
	// same holds for index -1; with no devices at all the result is false.
	EXPECT_TRUE(CCameraDS::BindDevice(2, node));
	EXPECT_EQ(node, "");
	EXPECT_TRUE(CCameraDS::BindDevice(-1, node));
	EXPECT_EQ(node, "");
	// Counting, naming and binding open nodes only for the moment and must close each one again.
	EXPECT_EQ(sim.OpenDescriptors(), 0);
}

TEST_F(CameraDevice, NoDevicesAtAll)
{
	sim.AddOtherEntries({"null", "tty0"});
	EXPECT_EQ(CCameraDS::DeviceCount(), 0);
	EXPECT_EQ(CCameraDS::DeviceName(0), u"");
	std::string node;
	EXPECT_FALSE(CCameraDS::BindDevice(0, node));
	CCameraDS camera;
	EXPECT_FALSE(camera.Open(0, false));
}

TEST_F(CameraDevice, CardNameOfAllThirtyTwoBytesAndIllFormedUtf8)
{
	// The card field holds 32 bytes, so this name leaves no room for a terminating NUL and the
	// reader has to stop at the field's end.
	sim.Add("video0", std::string(32, 'c'));
	// 0xFF never occurs in UTF-8, and 0xC3 needs a continuation byte but meets a space. Each
	// becomes one U+FFFD, and the space survives.
	sim.Add("video1", "bad \xff\xc3 name");
	EXPECT_EQ(CCameraDS::DeviceName(0), std::u16string(32, u'c'));
	EXPECT_EQ(CCameraDS::DeviceName(1), u"bad \uFFFD\uFFFD name");
}

struct FormatCase
{
	const char* what;
	// The state of the device before Open; a sizeimage of 0 lets the simulation compute the size
	// from the format.
	uint32_t width, height, pixelformat, sizeimage;
	// Whether Open has to send a set-format request; the size it then asks for is openWidth ×
	// openHeight.
	bool setsFormat;
	uint32_t openWidth, openHeight;
};

TEST_F(CameraDevice, WithoutPropertyPagesFramesAre640By480UnlessAlready921600Bytes)
{
	// The figure is 640 × 480 × 3 = 921600. YUYV at 1280 × 360 × 2 reaches it too, while YUYV at
	// 640 × 480 has only 614400 bytes. MJPEG needs an explicit size, since the computed 800 × 600
	// × 2 would be 960000.
	const FormatCase cases[] = {
		{"640x480 BGR24", 640, 480, V4L2_PIX_FMT_BGR24, 0, false, 640, 480},
		{"921600-byte YUYV 1280x360 keeps its size", 1280, 360, V4L2_PIX_FMT_YUYV, 0, true, 1280, 360},
		{"921600-byte MJPEG 800x600 keeps its size", 800, 600, V4L2_PIX_FMT_MJPEG, 921600, true, 800, 600},
		{"YUYV 1280x720 set to 640x480", 1280, 720, V4L2_PIX_FMT_YUYV, 0, true, 640, 480},
		{"YUYV 640x480 becomes BGR24", 640, 480, V4L2_PIX_FMT_YUYV, 0, true, 640, 480},
		{"BGR24 320x240 set to 640x480", 320, 240, V4L2_PIX_FMT_BGR24, 0, true, 640, 480},
	};
	for (const FormatCase& c : cases) {
		// Takes over the calls from the fixture's simulation. The camera is declared after it and
		// is therefore destroyed first, while these devices still exist.
		sim::Simulation local;
		sim::Device& d = local.Add("video0", "Cam");
		d.width = c.width;
		d.height = c.height;
		d.pixelformat = c.pixelformat;
		d.sizeimage = c.sizeimage;
		CCameraDS camera;
		int chooserCalls = 0;
		// The comma expression counts the call and returns index 0; with property pages off the
		// chooser must not run.
		ASSERT_TRUE(camera.Open(0, false, [&](auto&, int) { return ++chooserCalls, 0; })) << c.what;
		EXPECT_EQ(chooserCalls, 0) << c.what;
		EXPECT_EQ(camera.FrameWidth(), int(c.openWidth)) << c.what;
		EXPECT_EQ(camera.FrameHeight(), int(c.openHeight)) << c.what;
		// Declared last in the loop body, so the lock is released before the camera is destroyed.
		auto lock = local.Lock();
		ASSERT_EQ(d.setFormats.size(), c.setsFormat ? 1u : 0u) << c.what;
		if (c.setsFormat) {
			EXPECT_EQ(d.setFormats[0].pixelformat, uint32_t(V4L2_PIX_FMT_BGR24)) << c.what;
			EXPECT_EQ(d.setFormats[0].width, c.openWidth) << c.what;
			EXPECT_EQ(d.setFormats[0].height, c.openHeight) << c.what;
		}
		EXPECT_EQ(d.streamOns, 1) << c.what;
	}
}

TEST_F(CameraDevice, PropertyPagesOfferTheSizesAndForceNothing)
{
	sim::Device& d = sim.Add("video0", "Cam");
	d.width = 1280;
	d.height = 720;
	d.bgrSizes = {{320, 240}, {1280, 720}, {1920, 1080}};

	std::vector<std::pair<int, int>> offered;
	// Neither an index nor -1, so a chooser that was never called would show up in the check
	// below.
	int current = -2;
	CCameraDS camera;
	ASSERT_TRUE(camera.Open(0, true, [&](const auto& sizes, int now) {
		offered = sizes;
		current = now;
		// -1 chooses nothing, so the device keeps its current size.
		return -1;
	}));
	EXPECT_EQ(offered, (std::vector<std::pair<int, int>>{{320, 240}, {1280, 720}, {1920, 1080}}));
	// 1280 × 720 is the second size in the list, hence index 1.
	EXPECT_EQ(current, 1);
	EXPECT_EQ(camera.FrameWidth(), 1280); // kept, not 640 × 480
	EXPECT_EQ(camera.FrameHeight(), 720);
	camera.Close();

	ASSERT_TRUE(camera.Open(0, true, [](const auto&, int) { return 0; }));
	EXPECT_EQ(camera.FrameWidth(), 320);
	EXPECT_EQ(camera.FrameHeight(), 240);
	camera.Close();

	// An index the chooser made up keeps the current size.
	ASSERT_TRUE(camera.Open(0, true, [](const auto&, int) { return 7; }));
	// The list has three sizes, so 7 is out of range. The width is 320 because the device kept the
	// format set in the previous round, even across Close.
	EXPECT_EQ(camera.FrameWidth(), 320);
}

TEST_F(CameraDevice, PropertyPagesFallBackToNativeSizesOrShowNothing)
{
	sim::Device& d = sim.Add("video0", "Cam");
	// bgrSizes stays empty, so the sizes must come from the device's own format, YUYV in the
	// simulation.
	d.nativeSizes = {{640, 480}, {800, 600}};
	std::vector<std::pair<int, int>> offered;
	int current = -2;
	CCameraDS camera;
	ASSERT_TRUE(camera.Open(0, true, [&](const auto& sizes, int now) {
		offered = sizes;
		current = now;
		return 1;
	}));
	EXPECT_EQ(offered, (std::vector<std::pair<int, int>>{{640, 480}, {800, 600}}));
	EXPECT_EQ(current, 0);
	EXPECT_EQ(camera.FrameWidth(), 800);
	// Closed before the next simulation takes over the calls, because the open descriptor belongs
	// to this one.
	camera.Close();

	// No sizes to offer: no chooser, nothing forced.
	sim::Simulation bare;
	sim::Device& plain = bare.Add("video0", "Cam");
	// A size other than 640 × 480, so that a forced default would be noticed.
	plain.width = 1024;
	plain.height = 768;
	int calls = 0;
	ASSERT_TRUE(camera.Open(0, true, [&](const auto&, int) { return ++calls, 0; }));
	EXPECT_EQ(calls, 0);
	EXPECT_EQ(camera.FrameWidth(), 1024);
	camera.Close();
	// Property pages may also be asked for without passing a chooser.
	ASSERT_TRUE(camera.Open(0, true));
	EXPECT_EQ(camera.FrameWidth(), 1024);
}

TEST_F(CameraDevice, OpenFailsForBadIndicesAndUnusableDevices)
{
	sim.Add("video0", "Cam");
	sim.Add("video1", "Mute").queryable = false;
	sim.Add("video2", "No BGR24").acceptsBgr = false;
	sim::Device& noIo = sim.Add("video3", "No I/O");
	// Capture alone, with neither streaming nor read/write, leaves no way to fetch a frame.
	noIo.caps = V4L2_CAP_VIDEO_CAPTURE;
	CCameraDS camera;
	// 1 to 3 are the unusable devices above, 4 and 100 lie past the end, and negative indices name
	// no device. Close after a failed Open must do no harm.
	for (int index : {-1, -5, 1, 2, 3, 4, 100}) {
		EXPECT_FALSE(camera.Open(index, false)) << index;
		camera.Close();
	}
	EXPECT_EQ(sim.OpenDescriptors(), 0);
	EXPECT_TRUE(camera.Open(0, false));
	EXPECT_EQ(sim.OpenDescriptors(), 1);
}

// Uses no fixture, because each case sets up its own simulation with one device altered by `make`.
TEST(CameraDeviceOpen, SaysWhyItFailed)
{
	const struct
	{
		std::function<void(sim::Device&)> make;
		int index;
		CameraOpenFailure failure;
	} cases[] = {
		{[](sim::Device&) {}, 0, CameraOpenFailure::None},
		{[](sim::Device&) {}, -1, CameraOpenFailure::NoSuchDevice},
		{[](sim::Device&) {}, 1, CameraOpenFailure::NoSuchDevice},
		{[](sim::Device& d) { d.acceptsBgr = false; }, 0, CameraOpenFailure::FormatRefused},
		{[](sim::Device& d) { d.caps = V4L2_CAP_VIDEO_CAPTURE; }, 0, CameraOpenFailure::NoCaptureMethod},
	};
	for (const auto& c : cases) {
		sim::Simulation sim;
		c.make(sim.Add("video0", "Cam"));
		CCameraDS camera;
		EXPECT_EQ(camera.Open(c.index, false), c.failure == CameraOpenFailure::None);
		EXPECT_EQ(camera.OpenFailure(), c.failure) << CameraOpenFailureText(camera.OpenFailure());
	}
	// No case above produces this value, so only its text is checked: it has to mention the video
	// group.
	EXPECT_NE(CameraOpenFailureText(CameraOpenFailure::PermissionDenied).find("video group"), std::string_view::npos);
}

TEST_F(CameraDevice, CloseIsHarmlessTwiceAndOnAFreshObject)
{
	sim.Add("video0", "Cam");
	CCameraDS fresh;
	fresh.Close();
	fresh.Close();
	EXPECT_EQ(fresh.FrameWidth(), 0);
	EXPECT_EQ(fresh.GrabFrame(), nullptr);

	CCameraDS camera;
	ASSERT_TRUE(camera.Open(0, false));
	ASSERT_NE(camera.GrabFrame(), nullptr);
	camera.Close();
	camera.Close();
	EXPECT_EQ(camera.FrameWidth(), 0);
	EXPECT_EQ(camera.FrameHeight(), 0);
	// A frame was grabbed before Close, yet none may be handed out afterwards.
	EXPECT_EQ(camera.GrabFrame(), nullptr);
	EXPECT_EQ(sim.OpenDescriptors(), 0);
	// And it opens again.
	EXPECT_TRUE(camera.Open(0, false));
}

TEST_F(CameraDevice, FramesAreHandedOverBottomRowFirst)
{
	// Four rounds: memory-mapped streaming and plain read(), each with and without padding after
	// the rows.
	for (const bool streaming : {true, false})
		for (const uint32_t padding : {0u, 12u}) {
			sim::Simulation local;
			sim::Device& d = local.Add("video0", "Cam");
			if (!streaming)
				d.caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_READWRITE;
			d.padding = padding;
			d.scene = RowScene(640, 480);
			CCameraDS camera;
			ASSERT_TRUE(camera.Open(0, false));
			const unsigned char* frame = camera.GrabFrame();
			ASSERT_NE(frame, nullptr);
			for (uint32_t row = 0; row < 480; ++row) {
				// The frame's row 0 is the scene's row 479. Rows lie exactly 1920 bytes apart, so
				// device padding must have been removed.
				const unsigned char* expected = d.scene.data() + std::size_t{479 - row} * 640 * 3;
				ASSERT_EQ(std::memcmp(frame + std::size_t{row} * 640 * 3, expected, 640 * 3), 0)
					<< "row " << row << " streaming " << streaming << " padding " << padding;
			}
			auto lock = local.Lock();
			EXPECT_EQ(d.reads, streaming ? 0 : 1);
			EXPECT_EQ(d.streamOns, streaming ? 1 : 0);
		}
}

TEST_F(CameraDevice, ShortFramesAreDroppedAndTheBufferStays)
{
	sim::Device& d = sim.Add("video0", "Cam");
	d.scene = RowScene(640, 480);
	CCameraDS camera;
	ASSERT_TRUE(camera.Open(0, false));
	{
		auto lock = sim.Lock();
		// A single missing byte is enough to make a frame unusable.
		d.shortBy = 1;
	}
	EXPECT_EQ(camera.GrabFrame(), nullptr); // never a whole frame yet
	{
		auto lock = sim.Lock();
		d.shortBy = 0;
	}
	const unsigned char* frame = camera.GrabFrame();
	ASSERT_NE(frame, nullptr);
	// Copied because later grabs return the same buffer; comparing that buffer with itself would
	// prove nothing.
	const std::vector<unsigned char> first(frame, frame + 640 * 480 * 3);
	{
		auto lock = sim.Lock();
		d.shortBy = 640 * 3;
		// New content in a frame one row short: any 7 in the buffer would show that part of it had
		// been taken over.
		d.scene.assign(d.scene.size(), 7);
	}
	EXPECT_EQ(camera.GrabFrame(), frame);
	EXPECT_EQ(std::memcmp(frame, first.data(), first.size()), 0);
}

TEST_F(CameraDevice, GrabWaitsABoundedTimeForADeviceThatStopsDelivering)
{
	sim::Device& d = sim.Add("video0", "Cam");
	CCameraDS camera;
	ASSERT_TRUE(camera.Open(0, false));
	d.delivers = false;
	// The simulated poll times out, and with no earlier frame to fall back on the result is null.
	EXPECT_EQ(camera.GrabFrame(), nullptr);
	d.delivers = true;
	const unsigned char* frame = camera.GrabFrame();
	ASSERT_NE(frame, nullptr);
	d.delivers = false;
	// Once a whole frame exists, a timeout returns that one again.
	EXPECT_EQ(camera.GrabFrame(), frame);
}

} // namespace
