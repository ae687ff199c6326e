// A camera plug-in for the tests and the benchmark: serves frames read from BMP files.
// Frames and mode come from TestCameraConfigure, or, when that was never called, from the environment:
// VESTREL_TEST_CAMERA_BMP (paths separated by ':') and VESTREL_TEST_CAMERA_MODE (a Mode number).

#include "TestCameraControl.h"

#include "kit/BmpReader.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using testcamera::Mode;

// One instance per loaded library. The mutex guards everything except the counters, which are
// atomic because the exports increment them before taking the lock.
struct State
{
	std::mutex mutex;
	bool configured = false;
	Mode mode = testcamera::kNormal;
	uint32_t width = 0;
	uint32_t height = 0;
	std::vector<std::vector<unsigned char>> frames;  ///< B, G, R, A, bottom row first
	std::vector<std::vector<unsigned char>> doubled; ///< the same frames at twice the size (kSizeChanges)
	// Advances only in kCopyEveryOther mode, failed calls included, whereas copies counts
	// successful copies alone.
	uint64_t served = 0;
	uint64_t copies = 0;
	std::atomic<int> calls[testcamera::kCallKinds] = {};
};

State& TheState()
{
	static State state;
	return state;
}

// Scales by repeating pixels: at scale 2, output columns 0 and 1 both read source column 0.
std::vector<unsigned char> Bgra(const vestrel::kit::Picture& picture, uint32_t scale, bool topRowFirst)
{
	const uint32_t w = picture.width() * scale;
	const uint32_t h = picture.height() * scale;
	std::vector<unsigned char> frame(std::size_t{w} * h * 4);
	for (uint32_t row = 0; row < h; ++row) {
		// Row 0 of the picture is the bottom one, so top-first output reads backwards: with h = 4,
		// output row 0 takes row 3.
		const uint32_t stored = topRowFirst ? h - 1 - row : row;
		unsigned char* out = frame.data() + std::size_t{row} * w * 4;
		for (uint32_t x = 0; x < w; ++x, out += 4) {
			const vestrel::kit::Rgb c = picture.pixel(x / scale, stored / scale);
			out[0] = c.blue;
			out[1] = c.green;
			out[2] = c.red;
			out[3] = 255;
		}
	}
	return frame;
}

// The caller holds the mutex. Old frames and counters go first, so a failed load does not bring
// them back; an empty path list succeeds and leaves no frames to copy.
bool Load(State& s, const std::vector<std::string>& paths, Mode mode)
{
	s.frames.clear();
	s.doubled.clear();
	s.width = s.height = 0;
	s.mode = mode;
	s.served = s.copies = 0;
	for (auto& c : s.calls)
		c = 0;
	for (const std::string& path : paths) {
		const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(std::filesystem::path(path));
		// One width and height are reported for the whole set, so a picture of another size fails
		// the load.
		if (picture.empty() || (!s.frames.empty() && (picture.width() != s.width || picture.height() != s.height)))
			return false;
		s.width = picture.width();
		s.height = picture.height();
		s.frames.push_back(Bgra(picture, 1, mode == testcamera::kTopRowFirst));
		if (mode == testcamera::kSizeChanges)
			s.doubled.push_back(Bgra(picture, 2, false));
	}
	s.configured = true;
	return true;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
	std::vector<std::string> parts;
	std::istringstream in(text);
	for (std::string part; std::getline(in, part, separator);)
		if (!part.empty())
			parts.push_back(part);
	return parts;
}

// Runs under the caller's lock. A failed load leaves configured false, so the next hdCameraInit
// tries again.
void ConfigureFromEnvironment(State& s)
{
	if (s.configured)
		return;
	const char* bmps = std::getenv("VESTREL_TEST_CAMERA_BMP");
	const char* mode = std::getenv("VESTREL_TEST_CAMERA_MODE");
	Load(s, Split(bmps ? bmps : "", ':'), Mode(mode ? std::atoi(mode) : 0));
}

// True once two copies have succeeded, so the third frame is the first at twice the size.
bool Doubled(const State& s)
{
	return s.mode == testcamera::kSizeChanges && s.copies >= 2;
}

} // namespace

EXPORT int TestCameraConfigure(const char* bmpPaths, int mode)
{
	State& s = TheState();
	std::lock_guard lock(s.mutex);
	return Load(s, Split(bmpPaths, '\n'), Mode(mode));
}

EXPORT int TestCameraCalls(int call)
{
	return call >= 0 && call < testcamera::kCallKinds ? TheState().calls[call].load() : -1;
}

EXPORT int32_t hdCameraInit()
{
	State& s = TheState();
	s.calls[testcamera::kInit]++;
	std::unique_lock lock(s.mutex);
	ConfigureFromEnvironment(s);
	if (s.mode == testcamera::kSlowInit) {
		// Released before sleeping, so that other exports are not blocked for the half second.
		lock.unlock();
		std::this_thread::sleep_for(std::chrono::milliseconds(500));
		return 0;
	}
	if (s.mode == testcamera::kInitFalse)
		return 1;
	if (s.mode == testcamera::kInitError)
		return int32_t(0x80004005u);
	return 0;
}

EXPORT int32_t hdCameraUnInit()
{
	TheState().calls[testcamera::kUnInit]++;
	return 0;
}

#ifndef TEST_CAMERA_NO_COPY
EXPORT int32_t hdCameraCopyVideoData(unsigned char* videodata)
{
	State& s = TheState();
	s.calls[testcamera::kCopy]++;
	std::lock_guard lock(s.mutex);
	// The && keeps served still in other modes; here calls 1 and 3 succeed while 2 and 4 fail.
	if (s.frames.empty() || (s.mode == testcamera::kCopyEveryOther && s.served++ % 2 == 1))
		return 1;
	// Written at the size the library reports now, as a library whose size changed would.
	const auto& frames = Doubled(s) ? s.doubled : s.frames;
	// The size was chosen before copies goes up, so the frame matches what the width and height
	// exports would have said just before this call. Two frames are served as 0, 1, 0, 1.
	const auto& frame = frames[s.copies++ % frames.size()];
	// The caller's buffer must hold the whole stored frame, whatever size kZeroWidth or kHugeSize
	// reports.
	std::memcpy(videodata, frame.data(), frame.size());
	return 0;
}
#endif

EXPORT uint32_t hdCameraGetVideoWidth()
{
	State& s = TheState();
	s.calls[testcamera::kWidth]++;
	std::lock_guard lock(s.mutex);
	if (s.mode == testcamera::kZeroWidth)
		return 0;
	if (s.mode == testcamera::kHugeSize)
		return 65536;
	return Doubled(s) ? s.width * 2 : s.width;
}

EXPORT uint32_t hdCameraGetVideoHeight()
{
	State& s = TheState();
	s.calls[testcamera::kHeight]++;
	std::lock_guard lock(s.mutex);
	if (s.mode == testcamera::kHugeSize)
		return 65536;
	return Doubled(s) ? s.height * 2 : s.height;
}
