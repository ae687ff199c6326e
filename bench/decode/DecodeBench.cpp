// Cost of one decode attempt and of its stages: grey conversion, binarisation, the PDF417 seam and the
// reader library, on a live-sized frame and on a large still picture, each holding one QR Code.

#include "decode/DecodePicture.h"
#include "decode/GlobalHistogramBinarizer.h"
#include "decode/Pdf417Stage.h"
#include "decode/RGBLuminanceSource.h"
#include "decode/ReaderStage.h"
#include "pdf417/Pdf417Reader.h"

#include <ZXing/MultiFormatWriter.h>

#include <benchmark/benchmark.h>

#include <random>

namespace {

struct Scene
{
	uint32_t width;
	uint32_t height;
	int qrSize; // pixels
	vestrel::DecodeSettings settings;
};

// A camera-like frame: uneven lighting, sensor noise, and a QR Code in the middle.
vestrel::kit::Picture MakePicture(const Scene& scene)
{
	const ZXing::BitMatrix qr =
		ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
			.setMargin(4)
			.encode(std::string("https://example.com/vestrel/benchmark?frame=0001"), scene.qrSize, scene.qrSize);
	vestrel::kit::Picture picture = vestrel::kit::Picture::Create(scene.width, scene.height);
	std::mt19937 random(42);
	std::uniform_int_distribution<int> noise(-12, 12);
	const int left = int(scene.width) / 2 - qr.width() / 2;
	const int top = int(scene.height) / 2 - qr.height() / 2;
	for (uint32_t y = 0; y < scene.height; ++y)
		for (uint32_t x = 0; x < scene.width; ++x) {
			const int qx = int(x) - left;
			const int qy = int(y) - top;
			const bool inside = qx >= 0 && qy >= 0 && qx < qr.width() && qy < qr.height();
			const int light = 150 + int(60 * x / scene.width) + int(30 * y / scene.height);
			int v = inside && qr.get(qx, qy) ? 35 : light;
			v = std::clamp(v + noise(random), 0, 255);
			picture.setPixel(x, y, {uint8_t(v), uint8_t(std::min(v + 5, 255)), uint8_t(std::max(v - 5, 0))});
		}
	return picture;
}

/// The PDF417 stage on a black matrix made beforehand, so that its cost is measured apart from the
/// binarisation: our decoder, and the corners and text runs handed on as the stage hands them.
vestrel::Pdf417Reading Pdf417StageOnMatrix(const ZXing::BitMatrix& blackMatrix,
										   std::vector<vestrel::MarkedPoint>& points)
{
	vestrel::pdf417::CPdf417Reader reader;
	reader.decode(blackMatrix);
	for (const auto& corner : reader.m_points)
		points.push_back({static_cast<float>(corner.x), static_cast<float>(corner.y)});
	vestrel::Pdf417Reading reading;
	reading.refused = reader.m_refused;
	reading.segments = std::move(reader.m_segments);
	return reading;
}

const Scene kLive{640, 480, 240, vestrel::DecodeSettings::Live};
const Scene kStill{2000, 1500, 700, vestrel::DecodeSettings::Still};

const vestrel::kit::Picture& PictureOf(const Scene& scene)
{
	static const vestrel::kit::Picture live = MakePicture(kLive);
	static const vestrel::kit::Picture still = MakePicture(kStill);
	return &scene == &kLive ? live : still;
}

void Gray(benchmark::State& state, const Scene& scene)
{
	const vestrel::kit::Picture& picture = PictureOf(scene);
	for (auto _ : state) {
		vestrel::RGBLuminanceSource source(picture);
		benchmark::DoNotOptimize(source.luminances().data());
	}
}

void Binarise(benchmark::State& state, const Scene& scene)
{
	const vestrel::RGBLuminanceSource source(PictureOf(scene));
	for (auto _ : state) {
		ZXing::BitMatrix matrix = vestrel::GlobalHistogramBlackMatrix(source);
		benchmark::DoNotOptimize(matrix);
	}
}

void Pdf417Seam(benchmark::State& state, const Scene& scene)
{
	const vestrel::RGBLuminanceSource source(PictureOf(scene));
	const ZXing::BitMatrix matrix = vestrel::GlobalHistogramBlackMatrix(source);
	std::vector<vestrel::MarkedPoint> points;
	for (auto _ : state) {
		points.clear();
		benchmark::DoNotOptimize(Pdf417StageOnMatrix(matrix, points));
	}
}

void ReaderLibrary(benchmark::State& state, const Scene& scene)
{
	const vestrel::RGBLuminanceSource source(PictureOf(scene));
	std::vector<vestrel::MarkedPoint> points;
	for (auto _ : state) {
		points.clear();
		const std::optional<vestrel::ReaderSymbol> symbol = vestrel::RunReaderStage(source, scene.settings, points);
		if (!symbol || symbol->bytes.empty())
			state.SkipWithError("the QR Code was not read");
	}
}

void WholeAttempt(benchmark::State& state, const Scene& scene)
{
	const vestrel::kit::Picture& original = PictureOf(scene);
	// The marks land on the symbol's corners, so every run starts from a fresh copy, made outside the measurement.
	vestrel::kit::Picture picture;
	for (auto _ : state) {
		state.PauseTiming();
		picture = original.Copy();
		state.ResumeTiming();
		const auto outcome = vestrel::DecodePicture(picture, {nullptr, vestrel::TextMode::Utf8, scene.settings});
		if (!outcome.success())
			state.SkipWithError("the QR Code was not read");
	}
}

} // namespace

BENCHMARK_CAPTURE(Gray, live_640x480, kLive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Binarise, live_640x480, kLive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pdf417Seam, live_640x480, kLive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReaderLibrary, live_640x480, kLive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeAttempt, live_640x480, kLive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Gray, still_2000x1500, kStill)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Binarise, still_2000x1500, kStill)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pdf417Seam, still_2000x1500, kStill)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReaderLibrary, still_2000x1500, kStill)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeAttempt, still_2000x1500, kStill)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
