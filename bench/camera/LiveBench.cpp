// vestrel-live-bench CAMERA_SO SECONDS: frames per second of the camera plug-in worker's whole loop (frame →
// picture → decode chain with the live settings → report), against the reader library alone on its first frame.
// Each part runs SECONDS of wall time in all, the two taking turns; its rate is counted per second of this thread's
// processor time, so other programs sharing the machine change the two figures alike.

#include "camera/AutoBuffer.h"
#include "camera/CameraDllHelper.h"
#include "live/LiveWorkers.h"

#include <ZXing/ReadBarcode.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// Processor time of the calling thread, in seconds.
double ThreadSeconds()
{
	timespec t{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
	return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// A dialog with no window: stops the worker after the set time and counts the reports it would show.
class NullDialog : public vestrel::LiveDialog
{
public:
	explicit NullDialog(double seconds) : m_seconds(seconds) {}

	vestrel::LiveSettings SaveSettings() override { return {}; }
	int CameraSelection() override { return -1; }
	void ShowStatus(const std::u16string&) override {}
	void ShowMessage(const std::u16string&) override {}
	void DisableLiveControls() override
	{
		m_started = Clock::now();
		m_cpuStarted = ThreadSeconds();
	}
	int ChooseFrameSize(const std::vector<std::pair<int, int>>&, int) override { return -1; }
	void PostLiveReport(vestrel::LiveReport report) override
	{
		++m_reports;
		m_decoded += report.result.has_value();
	}
	int PictureAreaHeight() const override { return 495; }
	bool StopRequested() const override
	{
		m_stopped = Clock::now();
		m_cpuStopped = ThreadSeconds();
		return std::chrono::duration<double>(m_stopped - m_started).count() >= m_seconds;
	}

	long reports() const { return m_reports; }
	long decoded() const { return m_decoded; }
	double elapsed() const { return std::chrono::duration<double>(m_stopped - m_started).count(); }
	double processorTime() const { return m_cpuStopped - m_cpuStarted; }

private:
	double m_seconds;
	Clock::time_point m_started = Clock::now();
	mutable Clock::time_point m_stopped = Clock::now();
	double m_cpuStarted = 0;
	mutable double m_cpuStopped = 0;
	long m_reports = 0;
	long m_decoded = 0;
};

/// Frames and time summed over the rounds of one part.
struct Totals
{
	long frames = 0;
	long decoded = 0;
	double elapsed = 0;
	double cpu = 0;

	void Add(long moreFrames, long moreDecoded, double moreElapsed, double moreCpu)
	{
		frames += moreFrames;
		decoded += moreDecoded;
		elapsed += moreElapsed;
		cpu += moreCpu;
	}
	/// Frames per second of processor time.
	double Rate() const { return cpu > 0 ? double(frames) / cpu : 0; }
};

/// The library's first frame turned top row first, as the reader expects it; empty when there is none.
std::vector<unsigned char> FirstFrame(const std::filesystem::path& library, int& width, int& height)
{
	vestrel::CCameraDllHelper camera(library);
	if (!camera.m_pfnInit || camera.m_pfnInit() == vestrel::S_FALSE || !camera.m_pfnCopyVideoData)
		return {};
	width = int(camera.VideoWidth());
	height = int(camera.VideoHeight());
	const uint64_t bytes = uint64_t{4} * uint32_t(width) * uint32_t(height);
	util::autoBuffer<unsigned char> buffer(bytes > UINT32_MAX ? 0 : uint32_t(bytes));
	std::vector<unsigned char> frame;
	if (buffer.m_nCount && camera.m_pfnCopyVideoData(buffer.m_pBuffer.get()) == vestrel::S_OK) {
		frame.resize(buffer.m_nCount);
		const std::size_t row = std::size_t(width) * 4;
		for (int y = 0; y < height; ++y)
			std::memcpy(frame.data() + std::size_t(y) * row, buffer.m_pBuffer.get() + std::size_t(height - 1 - y) * row,
						row);
	}
	if (camera.m_pfnUnInit)
		camera.m_pfnUnInit();
	return frame;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: %s CAMERA_SO SECONDS\n", argv[0]);
		return 2;
	}
	const std::filesystem::path library = std::filesystem::absolute(argv[1]);
	const double seconds = std::atof(argv[2]);
	if (!std::filesystem::exists(library) || seconds <= 0) {
		std::fprintf(stderr, "need an existing camera plug-in and a positive number of seconds\n");
		return 2;
	}

	int width = 0, height = 0;
	const std::vector<unsigned char> frame = FirstFrame(library, width, height);
	if (frame.empty()) {
		std::fprintf(stderr, "the camera plug-in gave no frame\n");
		return 1;
	}
	const auto hints =
		ZXing::DecodeHints()
			.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::UPCE |
						ZXing::BarcodeFormat::UPCA | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13 |
						ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::ITF)
			.setTryHarder(false)
			.setBinarizer(ZXing::Binarizer::GlobalHistogram)
			.setTryRotate(false)
			.setTryDownscale(false);
	const ZXing::ImageView view(frame.data(), width, height, ZXing::ImageFormat::BGRX);

	// The two parts take turns in short rounds, so that a build or another benchmark that starts or ends
	// meanwhile weighs on both alike instead of on whichever part it meets.
	constexpr int kRounds = 6;
	const double slice = seconds / kRounds;
	Totals worker, reader;
	for (int round = 0; round < kRounds; ++round) {
		NullDialog dialog(slice);
		vestrel::CameraDllDecodeThread(dialog, library);
		worker.Add(dialog.reports(), dialog.decoded(), dialog.elapsed(), dialog.processorTime());

		long frames = 0, decoded = 0;
		const auto start = Clock::now();
		const double cpuStart = ThreadSeconds();
		double elapsed = 0;
		while (elapsed < slice) {
			decoded += ZXing::ReadBarcode(view, hints).isValid();
			++frames;
			elapsed = std::chrono::duration<double>(Clock::now() - start).count();
		}
		reader.Add(frames, decoded, elapsed, ThreadSeconds() - cpuStart);
	}
	std::printf("live worker: %ld frames (%ld decoded) in %.2f s, %.2f s of processor time\n", worker.frames,
				worker.decoded, worker.elapsed, worker.cpu);
	std::printf("reader library: %ld frames (%ld decoded) in %.2f s, %.2f s of processor time\n", reader.frames,
				reader.decoded, reader.elapsed, reader.cpu);
	std::printf("reader library alone: %.0f frames per second\n", reader.Rate());
	std::printf("frames per second: %.0f\n", worker.Rate());
	return 0;
}
