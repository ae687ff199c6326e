// The C API on raw pixels beside the same search run on a loaded picture, as vestrel-cli runs it:
// lib_bench PICTURE... (any format vestrel-cli reads), Google Benchmark's flags after them.

#include "kit/formats/PictureFile.h"
#include "search/FindSymbols.h"
#include "vestrel/vestrel.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

vestrel::kit::Picture Load(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	// The extra parentheses around the first iterator keep this from being parsed as a function
	// declaration. A file that cannot be opened yields no bytes.
	const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	return vestrel::kit::LoadPicture(bytes).picture;
}

/// The picture's pixels as a camera hands them over: R, G, B, top-down, rows packed.
std::vector<uint8_t> RgbTopDown(const vestrel::kit::Picture& picture)
{
	std::vector<uint8_t> rgb(std::size_t{picture.width()} * picture.height() * 3);
	for (uint32_t y = 0; y < picture.height(); ++y)
		for (uint32_t x = 0; x < picture.width(); ++x) {
			// Picture rows count from the bottom, so the output's first row comes from row height
			// - 1.
			const vestrel::kit::Rgb c = picture.pixel(x, picture.height() - 1 - y);
			uint8_t* to = &rgb[(std::size_t{y} * picture.width() + x) * 3];
			to[0] = c.red;
			to[1] = c.green;
			to[2] = c.blue;
		}
	return rgb;
}

void StillSearch(benchmark::State& state, const std::string& path)
{
	const vestrel::kit::Picture loaded = Load(path);
	std::size_t found = 0;
	for (auto _ : state) {
		// The search takes its picture by move, so each pass needs its own copy, made while the
		// clock is stopped.
		state.PauseTiming();
		vestrel::kit::Picture copy = loaded.Copy();
		state.ResumeTiming();
		found += vestrel::FindSymbols(std::move(copy), {}).symbols.size();
	}
	// Average per pass: 150 symbols over 50 passes show as 3.
	state.counters["found"] = double(found) / double(state.iterations());
}

void CApiPixels(benchmark::State& state, const std::string& path)
{
	const vestrel::kit::Picture loaded = Load(path);
	// Converted once before the loop, so the time covers the C call, the count and the release of
	// the result but not the conversion.
	const std::vector<uint8_t> rgb = RgbTopDown(loaded);
	std::size_t found = 0;
	for (auto _ : state) {
		vestrel_result* result = nullptr;
		vestrel_decode_pixels(nullptr, rgb.data(), loaded.width(), loaded.height(), std::size_t{loaded.width()} * 3,
							  VESTREL_PIXELS_RGB24, &result);
		found += vestrel_result_count(result);
		vestrel_result_free(result);
	}
	state.counters["found"] = double(found) / double(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
	// Removes the flags it recognises from argv, so the loop below sees the picture paths; it has
	// to run first.
	benchmark::Initialize(&argc, argv);
	for (int i = 1; i < argc; ++i) {
		const std::string path = argv[i];
		// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
		// path.
		const std::string name = path.substr(path.find_last_of('/') + 1);
		benchmark::RegisterBenchmark(("still_search/" + name).c_str(), StillSearch, path)
			->Unit(benchmark::kMillisecond)
			->UseRealTime();
		benchmark::RegisterBenchmark(("c_api_pixels/" + name).c_str(), CApiPixels, path)
			->Unit(benchmark::kMillisecond)
			->UseRealTime();
	}
	benchmark::RunSpecifiedBenchmarks();
	return 0;
}
