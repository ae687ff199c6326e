// One live frame: drawn size, line breaks, picture from each source, report to the dialog.

#include "FakeLiveDialog.h"
#include "camera/Scenes.h"

#include "live/LiveFrame.h"
#include "support/PictureDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>

using namespace vestrel;
using testing_support::FakeLiveDialog;
using testing_support::Narrow;

namespace {

// One call of LiveDrawnSize: the height of the picture area, the frame's size, the width limit,
// and the size it must give.
struct SizeCase
{
	int area, frameWidth, frameHeight, limit;
	DrawnSize expected;
};

TEST(LiveDrawnSize, FollowsAreaHeightAndLimits)
{
	// The width is area × frameWidth / frameHeight, cut to the limit: 495 × 640 / 480 = 660, and
	// 1000 × 640 / 480 = 1333 becomes 940. The height is the area height cut to 480, not the
	// frame's own height. A frame height of zero gives 0 by 0 instead of a division, and a
	// negative width gives width 0 while the height stays.
	const SizeCase cases[] = {
		{495, 640, 480, kCameraWidthLimit, {660, 480}}, // full area height enters the width
		{495, 640, 480, kPluginWidthLimit, {640, 480}},
		{400, 1280, 720, kCameraWidthLimit, {711, 400}}, // truncated, not rounded
		{1000, 640, 480, kCameraWidthLimit, {940, 480}},
		{300, 640, 480, kCameraWidthLimit, {400, 300}},
		{495, 640, 0, kCameraWidthLimit, {0, 0}}, // nothing drawn
		{495, -640, 480, kCameraWidthLimit, {0, 480}},
	};
	for (const SizeCase& c : cases)
		EXPECT_EQ(LiveDrawnSize(c.area, c.frameWidth, c.frameHeight, c.limit), c.expected)
			<< c.area << " " << c.frameWidth << "x" << c.frameHeight;
}

/// The three replacements done one after the other, as the result box needs them.
std::u16string ThreeReplacements(std::u16string text)
{
	// Rewrites text in one pass from left to right. A match is skipped as a whole, so inserted
	// characters are not searched again within the same pass.
	const auto replace = [&](std::u16string_view from, std::u16string_view to) {
		std::u16string out;
		for (std::size_t i = 0; i < text.size();) {
			// Near the end compare sees only the characters that are left, so a lone final \r does
			// not match the two-character pattern.
			if (text.compare(i, from.size(), from) == 0) {
				out += to;
				i += from.size();
			} else {
				out += text[i++];
			}
		}
		text = out;
	};
	// The pair has to go first: if \r were replaced before it, each \r\n would count as two
	// breaks. For "\r\r\n\n" the steps give "\r\n\n", then "\n\n\n", then three \r\n. The pair
	// that the first step happens to form is not merged again.
	replace(u"\r\n", u"\n");
	replace(u"\r", u"\n");
	replace(u"\n", u"\r\n");
	return text;
}

TEST(NormaliseLineBreaks, SameAsTheThreeReplacements)
{
	// The mixed runs matter most here, since a one-pass version must decide which \r and \n belong
	// together: "\n\r" is two breaks, "\r\n" only one.
	const std::u16string cases[] = {u"",         u"plain",          u"a\r\nb",   u"a\rb", u"a\nb",
									u"\n\r",     u"\r\r\n\n",       u"\r\n\r\n", u"x\r",  u"\ny",
									u"中\r文\n", u"a\r\n\rb\n\r\n", u"\r\r\r",   u"\n\n", u"no break at all\t"};
	for (const auto& text : cases)
		EXPECT_EQ(NormaliseLineBreaks(text), ThreeReplacements(text)) << Narrow(text);
	// A literal expectation, so that a mistake in ThreeReplacements itself cannot go unnoticed.
	EXPECT_EQ(NormaliseLineBreaks(u"a\rb\nc\r\nd"), u"a\r\nb\r\nc\r\nd");
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty report list
// and its own buffers.
class LiveFrame : public ::testing::Test
{
protected:
	FakeLiveDialog dialog;
	/// One run's buffers for every frame of a test: the recorded frames of several sizes share them.
	LiveBuffers buffers;
};

TEST_F(LiveFrame, CameraFrameWithQrCodeReportsItsTextAndMarks)
{
	const auto scene = testing_support::QrScene("Vestrel live 1");
	const auto frame = testing_support::BottomUpBgr(scene);
	DecodeLiveFrame(dialog, buffers, frame.data(), 640, 480,
					{nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});

	const auto reports = dialog.Reports();
	// Fatal on purpose: the next line indexes the list.
	ASSERT_EQ(reports.size(), 1u);
	const LiveReport& r = reports[0];
	ASSERT_TRUE(r.result);
	EXPECT_EQ(Narrow(*r.result), "Vestrel live 1");
	EXPECT_EQ(r.status, kDecodedStatus);
	// The dialog's default area height of 495 gives 495 × 640 / 480 = 660, below the camera limit.
	EXPECT_EQ(r.drawnWidth, 660);
	EXPECT_EQ(r.drawnHeight, 480);
	// The picture is back in stored order: the frame's bytes wherever no mark was drawn.
	ASSERT_EQ(r.picture.width(), 640u);
	ASSERT_EQ(r.picture.height(), 480u);
	EXPECT_GT(testing_support::MarkPixels(r.picture, 0, 480), 0);
	// Counts pixels that are neither the frame's own colour nor the mark colour. The frame stores
	// blue, green, red, hence the reversed indices, and its rows are compared in stored order
	// without flipping.
	int differing = 0;
	for (uint32_t y = 0; y < 480; ++y)
		for (uint32_t x = 0; x < 640; ++x) {
			const unsigned char* f = frame.data() + (std::size_t{y} * 640 + x) * 3;
			const kit::Rgb c = r.picture.pixel(x, y);
			differing += c != kit::Rgb{f[2], f[1], f[0]} && c != kMarkColour;
		}
	EXPECT_EQ(differing, 0);
	// The frame's outcome travels in the report alone; a status, message or settings call would
	// have left an entry here.
	EXPECT_TRUE(dialog.Requests().empty());
}

TEST_F(LiveFrame, FrameWithoutSymbolKeepsTheTextAndEmptiesTheStatus)
{
	const auto frame = testing_support::BottomUpBgr(testing_support::BlankScene());
	DecodeLiveFrame(dialog, buffers, frame.data(), 640, 480,
					{nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	const auto reports = dialog.Reports();
	ASSERT_EQ(reports.size(), 1u);
	// A missing result is not an empty text: it tells the receiver to keep the text it already
	// has, while the empty status does replace the old one.
	EXPECT_FALSE(reports[0].result);
	EXPECT_TRUE(reports[0].status.empty());
	EXPECT_EQ(reports[0].picture.width(), 640u);
	EXPECT_EQ(reports[0].drawnWidth, 660);
}

TEST_F(LiveFrame, RefusedCameraFrameDoesNothing)
{
	// A real 16 by 16 buffer, so in the second and third calls the zero dimension is the only
	// reason to refuse. One check at the end covers all three calls, as none may post a report.
	const std::vector<unsigned char> frame(16 * 16 * 3, 255);
	DecodeLiveFrame(dialog, buffers, nullptr, 640, 480,
					{nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	DecodeLiveFrame(dialog, buffers, frame.data(), 0, 16,
					{nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	DecodeLiveFrame(dialog, buffers, frame.data(), 16, 0,
					{nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	EXPECT_TRUE(dialog.Reports().empty());
}

TEST_F(LiveFrame, BuiltInModeNormalisesLineBreaks)
{
	// The literal holds backslash-letter pairs, not control characters. The expected text has real
	// breaks in their places, and the three kinds all come out as \r\n.
	const auto scene = testing_support::QrScene("l1\\rl2\\nl3\\r\\nl4", 640, 480, "center", true);
	const auto frame = testing_support::BottomUpBgr(scene);
	DecodeLiveFrame(dialog, buffers, frame.data(), 640, 480,
					{nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	const auto reports = dialog.Reports();
	ASSERT_EQ(reports.size(), 1u);
	ASSERT_TRUE(reports[0].result);
	EXPECT_EQ(*reports[0].result, u"l1\r\nl2\r\nl3\r\nl4");
}

// The plug-in is passed as a plain function pointer and cannot capture a counter, so the count
// lives here and a test that checks it resets it first.
std::atomic<int> g_pluginCalls{0};

// Ignores the picture and returns a fixed text with all three kinds of break. The array is static
// so that the returned pointer stays valid after the call.
unsigned char* LineBreakPlugin(unsigned char*, unsigned int, unsigned int, unsigned int& length)
{
	static unsigned char text[] = "x\ry\nz\r\n";
	++g_pluginCalls;
	// The length leaves out the closing zero: 8 bytes in the array, 7 reported.
	length = sizeof text - 1;
	return text;
}

TEST_F(LiveFrame, PluginModeKeepsLineBreaksAndSkipsTheBuiltInEngines)
{
	// The scene holds a readable QR Code on purpose: if the built-in engines ran as well, its text
	// or its marks would show up in the report.
	const auto frame = testing_support::BottomUpBgr(testing_support::QrScene("not read"));
	g_pluginCalls = 0;
	DecodeLiveFrame(dialog, buffers, frame.data(), 640, 480,
					{LineBreakPlugin, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	const auto reports = dialog.Reports();
	ASSERT_EQ(reports.size(), 1u);
	ASSERT_TRUE(reports[0].result);
	EXPECT_EQ(*reports[0].result, u"x\ry\nz\r\n");
	EXPECT_EQ(reports[0].status, kDecodedStatus);
	EXPECT_EQ(g_pluginCalls, 1);
	EXPECT_EQ(testing_support::MarkPixels(reports[0].picture, 0, 480), 0);
}

// The plug-in frame's size comes from the library's exports; here plain functions stand in for them.
std::atomic<uint32_t> g_width{640};
std::atomic<uint32_t> g_height{480};
std::atomic<int> g_heightCalls{0};
// Number of the first Height call, counted from 0, that answers zero. The default of 1000 is there
// to keep ordinary tests from reaching it.
std::atomic<int> g_heightZeroFrom{1000};

uint32_t Width()
{
	return g_width;
}

uint32_t Height()
{
	// The counter is compared before it goes up: with g_heightZeroFrom at 1, call 0 gives the real
	// height and call 1 gives zero.
	return g_heightCalls++ >= g_heightZeroFrom ? 0 : g_height.load();
}

// Adds a camera helper whose size functions are the plain ones above, and a frame buffer that the
// test fills by hand.
class PluginFrame : public LiveFrame
{
protected:
	// The path names no library; the two function pointers are set by hand instead. The globals
	// outlive the fixture, so they are reset here, or a size changed by one test would leak into
	// the next.
	PluginFrame() : camera("/nonexistent/camera_dll.so")
	{
		camera.m_pfnGetVideoWidth = Width;
		camera.m_pfnGetVideoHeight = Height;
		g_width = 640;
		g_height = 480;
		g_heightCalls = 0;
		g_heightZeroFrom = 1000;
	}

	// Copies a whole frame, which must match the buffer exactly: 640 × 480 × 4 = 1,228,800 bytes.
	// A failed assertion leaves only this function, not the calling test.
	void Fill(const std::vector<unsigned char>& bgra)
	{
		ASSERT_EQ(bgra.size(), buffer.m_nCount);
		std::memcpy(buffer.m_pBuffer.get(), bgra.data(), bgra.size());
	}

	CCameraDllHelper camera;
	util::autoBuffer<unsigned char> buffer{640 * 480 * 4};
};

TEST_F(PluginFrame, DecodesAndIsDrawnAtMostAsWideAsTheFrame)
{
	auto frame = testing_support::Bgra(testing_support::QrScene("from the plug-in"));
	// Rows above 255 wrap in the byte, so row 300 gets 44. Rows y and 479 − y still always differ,
	// because 479 − 2y is odd, so a flipped picture fails the alpha comparison below.
	for (std::size_t i = 3; i < frame.size(); i += 4)
		frame[i] = static_cast<unsigned char>(i / (640 * 4)); // alpha = buffer row
	Fill(frame);
	DecodeLiveFrame(dialog, buffers, camera, buffer, {nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	const auto reports = dialog.Reports();
	ASSERT_EQ(reports.size(), 1u);
	const LiveReport& r = reports[0];
	ASSERT_TRUE(r.result);
	EXPECT_EQ(Narrow(*r.result), "from the plug-in");
	// The area would allow 660, but the plug-in limit cuts the width to 640.
	EXPECT_EQ(r.drawnWidth, 640);
	EXPECT_EQ(r.drawnHeight, 480);
	// Stored row i is buffer row i, with the marks and the alpha bytes.
	ASSERT_TRUE(r.picture.hasAlpha());
	EXPECT_GT(testing_support::MarkPixels(r.picture, 0, 480), 0);
	int differing = 0;
	for (uint32_t y = 0; y < 480; ++y)
		for (uint32_t x = 0; x < 640; ++x) {
			const unsigned char* f = frame.data() + (std::size_t{y} * 640 + x) * 4;
			const kit::Rgb c = r.picture.pixel(x, y);
			// A mark may change a pixel's colour but not its alpha byte, so the alpha test applies
			// to marked pixels too.
			differing += (c != kit::Rgb{f[2], f[1], f[0]} && c != kMarkColour) || r.picture.alpha(x, y) != f[3];
		}
	EXPECT_EQ(differing, 0);
}

TEST_F(PluginFrame, RowsStartingWithTheTopRowAreReadUpsideDown)
{
	// A QR Code in the top part of the scene: read in the right order, it is found (and marked) there.
	const auto scene = testing_support::QrScene("row order", 640, 480, "north");
	// The same scene is sent twice, first with its bottom row first, then with its top row first;
	// the reports keep that order.
	Fill(testing_support::Bgra(scene, false));
	DecodeLiveFrame(dialog, buffers, camera, buffer, {nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	Fill(testing_support::Bgra(scene, true));
	DecodeLiveFrame(dialog, buffers, camera, buffer, {nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});

	const auto reports = dialog.Reports();
	ASSERT_EQ(reports.size(), 2u);
	ASSERT_TRUE(reports[0].result);
	EXPECT_EQ(Narrow(*reports[0].result), "row order");
	// Stored rows run bottom-up: the scene's top half is stored rows 240 to 479.
	EXPECT_GT(testing_support::MarkPixels(reports[0].picture, 240, 480), 0);
	EXPECT_EQ(testing_support::MarkPixels(reports[0].picture, 0, 240), 0);
	// Top row first, the picture is the scene mirrored top to bottom: the symbol (if it reads at all) is low.
	EXPECT_EQ(testing_support::MarkPixels(reports[1].picture, 240, 480), 0);
	// Counts pure black pixels in stored rows from first up to, but not including, last. It finds
	// the symbol even where it was not decoded and so has no marks.
	const auto dark = [](const kit::Picture& p, uint32_t first, uint32_t last) {
		int n = 0;
		for (uint32_t y = first; y < last; ++y)
			for (uint32_t x = 0; x < p.width(); ++x)
				n += p.pixel(x, y) == kit::Rgb{0, 0, 0};
		return n;
	};
	EXPECT_EQ(dark(reports[0].picture, 0, 240), 0);
	EXPECT_GT(dark(reports[1].picture, 0, 240), 0);
}

TEST_F(PluginFrame, SizeBeyondTheBufferIsRefused)
{
	Fill(testing_support::Bgra(testing_support::QrScene("too big")));
	// 641 × 480 × 4 is 1,920 bytes more than the buffer holds.
	g_width = 641;
	DecodeLiveFrame(dialog, buffers, camera, buffer, {nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	// The width goes back to 640 so that the height alone is at fault: one row too many, 2,560
	// bytes.
	g_width = 640;
	g_height = 481;
	DecodeLiveFrame(dialog, buffers, camera, buffer, {nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	g_height = 0;
	DecodeLiveFrame(dialog, buffers, camera, buffer, {nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	EXPECT_TRUE(dialog.Reports().empty());

	// A smaller size reads inside the buffer and is used.
	g_width = 320;
	// Only sizes are checked from here on, because bytes laid out in rows of 640 do not form the
	// scene when read in rows of 320. The drawn width is 495 × 320 / 240 = 660, cut to 640.
	g_height = 240;
	DecodeLiveFrame(dialog, buffers, camera, buffer, {nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	const auto reports = dialog.Reports();
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0].picture.width(), 320u);
	EXPECT_EQ(reports[0].drawnWidth, 640);
}

TEST_F(PluginFrame, HeightZeroAtDrawingTimeDrawsNothing)
{
	Fill(testing_support::Bgra(testing_support::QrScene("not drawn")));
	g_heightZeroFrom = 1; // the first call builds the picture; the one for the drawn size sees 0
	DecodeLiveFrame(dialog, buffers, camera, buffer, {nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	const auto reports = dialog.Reports();
	ASSERT_EQ(reports.size(), 1u);
	// The text still arrives: a zero height at drawing time affects the drawn size, not the
	// decoding done before it.
	ASSERT_TRUE(reports[0].result);
	EXPECT_EQ(reports[0].drawnWidth, 0);
	EXPECT_EQ(reports[0].drawnHeight, 0);
}

TEST_F(PluginFrame, PluginModeKeepsLineBreaks)
{
	// The scene has no symbol, so the text can only come from the plug-in.
	Fill(testing_support::Bgra(testing_support::BlankScene()));
	DecodeLiveFrame(dialog, buffers, camera, buffer,
					{LineBreakPlugin, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
	const auto reports = dialog.Reports();
	ASSERT_EQ(reports.size(), 1u);
	ASSERT_TRUE(reports[0].result);
	EXPECT_EQ(*reports[0].result, u"x\ry\nz\r\n");
}

// Frames that every change to the live path must report exactly as recorded from the first one: the text,
// the status, the drawn size and the picture with its marks.
std::string Record(const std::vector<LiveReport>& reports)
{
	// One line per report: text in brackets or a dash, status, drawn size, picture digest. The
	// brackets keep an empty text apart from a missing one, and an empty status leaves two spaces,
	// as in "-  660x480".
	std::string out;
	for (const LiveReport& r : reports)
		out += (r.result ? "[" + Narrow(*r.result) + "] " : "- ") + Narrow(r.status) + " " +
			   std::to_string(r.drawnWidth) + "x" + std::to_string(r.drawnHeight) + " " +
			   testing_support::PictureDigest(r.picture) + "\n";
	return out;
}

// Sensor noise on a frame, the same every run.
void AddNoise(std::vector<unsigned char>& frame, std::size_t pixelBytes)
{
	// The fixed start value and the wrapping 32-bit arithmetic repeat the same noise on every run.
	// Changing any number here changes the recorded digests.
	uint32_t state = 12345;
	for (std::size_t i = 0; i < frame.size(); ++i) {
		// Steps for every byte, even those left alone, so the noise depends only on the byte's
		// position.
		state = state * 1664525u + 1013904223u;
		// The top four bits give 0 to 15, so a byte moves by −8 to +7 and is clamped: 252 + 7
		// becomes 255. With four bytes per pixel the fourth, alpha, is left as it is; with three
		// every byte changes.
		if (i % pixelBytes < 3)
			frame[i] = static_cast<unsigned char>(std::clamp(int(frame[i]) + int(state >> 28) - 8, 0, 255));
	}
}

struct RecordedFrame
{
	const char* name;
	int width, height;
	const char* gravity; ///< where the QR Code goes; null for a frame without one
	// The exact line that Record must return for this frame.
	const char* expected;
};

TEST_F(LiveFrame, CameraFramesReportAsRecorded)
{
	// The odd-sized frame is recorded as giving no text, and that outcome is pinned like the
	// others. Its drawn width is 495 × 641 / 479 = 662.4, truncated to 662.
	const RecordedFrame frames[] = {
		{"qr", 640, 480, "center", "[live record] 解码成功 660x480 640x480/24/316356925d918d2d\n"},
		{"qr odd size", 641, 479, "southeast", "-  662x480 641x479/24/aea164e0b3e1e248\n"},
		{"nothing", 320, 240, nullptr, "-  660x480 320x240/24/f6ef57ecc0b15dd5\n"},
	};
	for (const RecordedFrame& f : frames) {
		SCOPED_TRACE(f.name);
		auto frame = testing_support::BottomUpBgr(
			f.gravity ? testing_support::QrScene("live record", f.width, f.height, f.gravity)
					  : testing_support::BlankScene(f.width, f.height));
		AddNoise(frame, 3);
		// A dialog for each frame keeps its record to one line, while the buffers are shared, so
		// leftovers of a larger frame must not show in the smaller one after it.
		FakeLiveDialog own;
		DecodeLiveFrame(own, buffers, frame.data(), f.width, f.height,
						{nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
		EXPECT_EQ(Record(own.Reports()), f.expected);
	}
}

TEST_F(PluginFrame, FramesReportAsRecorded)
{
	const RecordedFrame frames[] = {
		{"qr", 640, 480, "center", "[plug-in record] 解码成功 640x480 640x480/24/4718f504f68e88dd\n"},
		{"nothing", 640, 480, nullptr, "-  640x480 640x480/24/4331686a548140e7\n"},
	};
	for (const RecordedFrame& f : frames) {
		SCOPED_TRACE(f.name);
		auto frame =
			testing_support::Bgra(f.gravity ? testing_support::QrScene("plug-in record", f.width, f.height, f.gravity)
											: testing_support::BlankScene(f.width, f.height));
		// Gives alpha a pattern that changes along the row: bytes 3, 7, 11 and 15 get 0, 1, 1 and
		// 2. It is set before the noise, which leaves alpha alone.
		for (std::size_t i = 3; i < frame.size(); i += 4)
			frame[i] = static_cast<unsigned char>(i / 7);
		AddNoise(frame, 4);
		Fill(frame);
		FakeLiveDialog own;
		DecodeLiveFrame(own, buffers, camera, buffer,
						{nullptr, vestrel::TextMode::Ansi, vestrel::DecodeSettings::Live});
		EXPECT_EQ(Record(own.Reports()), f.expected);
	}
}

} // namespace
