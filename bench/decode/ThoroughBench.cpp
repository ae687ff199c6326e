// The thorough stage's attempts one by one on a picture without a code (12 MP unless VESTREL_BENCH_SIZE=WxH
// says otherwise): what each costs when every one runs, which is what decides the scales the stage uses.
// VESTREL_BENCH_GREY=FILE reads the picture from FILE instead, raw grey bytes of that size
// (convert PICTURE -colorspace gray gray:FILE), e.g. bench/compare.sh's photo-like scene.

#include "decode/ThoroughStage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

struct Size
{
	uint32_t width = 4000;
	uint32_t height = 3000;
};

const Size& SceneSize()
{
	static const Size size = [] {
		Size chosen;
		if (const char* text = std::getenv("VESTREL_BENCH_SIZE")) {
			unsigned w = 0, h = 0;
			if (std::sscanf(text, "%ux%u", &w, &h) == 2 && w > 0 && h > 0)
				chosen = {w, h};
		}
		return chosen;
	}();
	return size;
}

/// Smooth light with a repeatable noise, like a photograph of a wall.
const std::vector<uint8_t>& Scene()
{
	static const std::vector<uint8_t> scene = [] {
		const uint32_t width = SceneSize().width, height = SceneSize().height;
		std::vector<uint8_t> grey(std::size_t{width} * height);
		if (const char* file = std::getenv("VESTREL_BENCH_GREY")) {
			std::ifstream in(file, std::ios::binary);
			in.read(reinterpret_cast<char*>(grey.data()), std::streamsize(grey.size()));
			return grey;
		}
		uint32_t state = 7;
		for (uint32_t y = 0; y < height; ++y)
			for (uint32_t x = 0; x < width; ++x) {
				state = state * 1664525u + 1013904223u;
				const double light = 128 + 60 * std::sin(x / 300.0) * std::cos(y / 230.0);
				grey[std::size_t{y} * width + x] = uint8_t(light + int(state >> 28) - 8);
			}
		return grey;
	}();
	return scene;
}

void Attempt(benchmark::State& state)
{
	const Size size = SceneSize();
	const vestrel::GrayImage loaded{Scene().data(), size.width, size.height};
	const auto attempts = vestrel::ThoroughAttempts(size.width, size.height);
	const vestrel::ThoroughAttempt& attempt = attempts[std::size_t(state.range(0))];
	state.SetLabel(std::string(attempt.name));
	vestrel::DecodeOptions options;
	options.choices.thorough = true;
	vestrel::DecodeBuffers buffers;
	for (auto _ : state) {
		vestrel::GrayImage read;
		benchmark::DoNotOptimize(vestrel::RunThoroughAttempt(attempt, loaded, options, buffers, read));
	}
}

} // namespace

BENCHMARK(Attempt)
	->DenseRange(0, int(vestrel::ThoroughAttempts(SceneSize().width, SceneSize().height).size()) - 1)
	->Unit(benchmark::kMillisecond)
	->MeasureProcessCPUTime();

BENCHMARK_MAIN();
