// The thorough stage's attempts one by one on a 12 MP picture without a code: what each costs when every one
// runs, which is what decides the scales the stage uses on large pictures. VESTREL_BENCH_GREY=FILE reads the
// picture from FILE instead, 4000 × 3000 raw grey bytes (convert PICTURE -colorspace gray gray:FILE), e.g.
// bench/compare.sh's photo-like scene.

#include "decode/ThoroughStage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr uint32_t kWidth = 4000;
constexpr uint32_t kHeight = 3000;

/// Smooth light with a repeatable noise, like a photograph of a wall.
const std::vector<uint8_t>& Scene()
{
	static const std::vector<uint8_t> scene = [] {
		std::vector<uint8_t> grey(std::size_t{kWidth} * kHeight);
		if (const char* file = std::getenv("VESTREL_BENCH_GREY")) {
			std::ifstream in(file, std::ios::binary);
			in.read(reinterpret_cast<char*>(grey.data()), std::streamsize(grey.size()));
			return grey;
		}
		uint32_t state = 7;
		for (uint32_t y = 0; y < kHeight; ++y)
			for (uint32_t x = 0; x < kWidth; ++x) {
				state = state * 1664525u + 1013904223u;
				const double light = 128 + 60 * std::sin(x / 300.0) * std::cos(y / 230.0);
				grey[std::size_t{y} * kWidth + x] = uint8_t(light + int(state >> 28) - 8);
			}
		return grey;
	}();
	return scene;
}

void Attempt(benchmark::State& state)
{
	const vestrel::GrayImage loaded{Scene().data(), kWidth, kHeight};
	const auto attempts = vestrel::ThoroughAttempts(kWidth, kHeight);
	const vestrel::ThoroughAttempt& attempt = attempts[std::size_t(state.range(0))];
	state.SetLabel(std::string(attempt.name));
	vestrel::DecodeOptions options;
	options.choices.thorough = true;
	vestrel::DecodeBuffers buffers;
	for (auto _ : state) {
		vestrel::GrayImage size;
		benchmark::DoNotOptimize(vestrel::RunThoroughAttempt(attempt, loaded, options, buffers, size));
	}
}

} // namespace

BENCHMARK(Attempt)
	->DenseRange(0, int(vestrel::ThoroughAttempts(kWidth, kHeight).size()) - 1)
	->Unit(benchmark::kMillisecond)
	->MeasureProcessCPUTime();

BENCHMARK_MAIN();
