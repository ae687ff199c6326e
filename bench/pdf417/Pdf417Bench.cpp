// The PDF417 stage alone next to the reader library on the same pictures, with and without a symbol.

#include "BenchPictures.h"

#include "pdf417/Pdf417Reader.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>

using pdf417_bench::GrayPicture;

namespace {

struct Scene
{
	// The library is given this grey picture, the PDF417 stage the black one made from it.
	GrayPicture grey;
	ZXing::BitMatrix black;
};

const Scene& GetScene(const benchmark::State& state)
{
	const int width = int(state.range(0)), height = int(state.range(1));
	const bool withPdf417 = state.range(2) != 0, shadows = state.range(3) != 0;
	// Shared by both benchmarks, so a picture is painted once per argument set. Map elements keep
	// their address when others are added, so the returned reference stays valid.
	static std::map<std::tuple<int, int, bool, bool>, Scene> scenes;
	auto key = std::make_tuple(width, height, withPdf417, shadows);
	auto found = scenes.find(key);
	if (found == scenes.end()) {
		GrayPicture grey = pdf417_bench::MakePhoto(width, height, withPdf417, shadows);
		ZXing::BitMatrix black = pdf417_bench::Binarise(grey);
		found = scenes.emplace(key, Scene{std::move(grey), std::move(black)}).first;
	}
	return found->second;
}

void Pdf417Stage(benchmark::State& state)
{
	const bool withPdf417 = state.range(2) != 0;
	const Scene& scene = GetScene(state);
	{
		// Checked once before timing, so a wrong result is reported instead of a speed: with a
		// symbol the text must match exactly, without one it must be empty.
		vestrel::pdf417::CPdf417Reader check;
		const std::string text = check.decode(scene.black);
		if (withPdf417 ? text != pdf417_bench::PdfText() : !text.empty()) {
			state.SkipWithError("unexpected PDF417 result");
			return;
		}
	}
	for (auto _ : state) {
		// A new reader per pass, so nothing carries over from the pass before; its construction is
		// part of the time.
		vestrel::pdf417::CPdf417Reader reader;
		benchmark::DoNotOptimize(reader.decode(scene.black));
	}
}

void ReaderLibrary(benchmark::State& state)
{
	const Scene& scene = GetScene(state);
	ZXing::DecodeHints hints;
	hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::UPCA |
					 ZXing::BarcodeFormat::UPCE | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13 |
					 ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::ITF |
					 ZXing::BarcodeFormat::PDF417); // as the chain asks it, PDF417 being its last resort
	hints.setTryHarder(true);
	// The library makes its own black-and-white picture from the grey one within the timed call,
	// whereas Pdf417Stage starts from one already binarised.
	hints.setBinarizer(ZXing::Binarizer::GlobalHistogram);
	hints.setTryRotate(false);
	hints.setTryDownscale(false);
	const ZXing::ImageView view(scene.grey.pixels.data(), scene.grey.width, scene.grey.height, ZXing::ImageFormat::Lum);
	for (auto _ : state)
		benchmark::DoNotOptimize(ZXing::ReadBarcode(view, hints));
}

void Sizes(benchmark::internal::Benchmark* b)
{
	b->ArgNames({"w", "h", "pdf417", "shadows"});
	// Two sizes and two flags give 2 * 2 * 2 = 8 runs per benchmark; the arguments stand in the
	// order GetScene reads them through range(0) to range(3).
	for (const auto& [w, h] : {std::pair{640, 480}, std::pair{2000, 1500}})
		for (const int pdf : {0, 1})
			for (const int shadows : {0, 1})
				b->Args({w, h, pdf, shadows});
	b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(Pdf417Stage)->Apply(Sizes);
BENCHMARK(ReaderLibrary)->Apply(Sizes);

BENCHMARK_MAIN();
