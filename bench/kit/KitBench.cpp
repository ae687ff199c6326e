// Loading a camera-sized bitmap and the still attempts' two heaviest resamplings.

#include "kit/BmpReader.h"
#include "kit/Resample.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kWidth = 4000;
constexpr uint32_t kHeight = 3000;

void Put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v)
{
	// Low byte first, whatever the machine's own byte order: 54 becomes 36 00 00 00 in hex.
	for (int i = 0; i < 4; ++i)
		b[at + std::size_t(i)] = uint8_t(v >> (8 * i));
}

/// A 24-bit gradient-and-noise bitmap written without the kit, removed when the program ends.
class TestBitmap
{
public:
	TestBitmap()
	{
		std::string name = (std::filesystem::temp_directory_path() / "vestrel-bench-XXXXXX").string();
		const int fd = mkstemp(name.data());
		if (fd < 0)
			std::abort();
		close(fd);
		m_path = name;

		// Bitmap rows are padded to a multiple of four bytes. Here 4000 * 3 = 12000 already is
		// one, so the file takes 54 + 12000 * 3000 = 36,000,054 bytes.
		const std::size_t stride = (kWidth * 3 + 3) & ~std::size_t{3};
		std::vector<uint8_t> file(54 + stride * kHeight);
		file[0] = 'B';
		file[1] = 'M';
		Put32(file, 2, uint32_t(file.size()));
		Put32(file, 10, 54);
		Put32(file, 14, 40);
		Put32(file, 18, kWidth);
		Put32(file, 22, kHeight);
		file[26] = 1;
		file[28] = 24;
		uint32_t seed = 1;
		for (uint32_t y = 0; y < kHeight; ++y) {
			uint8_t* row = &file[54 + y * stride];
			for (uint32_t x = 0; x < kWidth; ++x) {
				// Unsigned arithmetic wraps modulo 2^32 and the seed is fixed, so each run gets
				// the same noise. The top byte is used below because the low bits of such a
				// generator repeat after short periods.
				seed = seed * 1664525 + 1013904223;
				row[3 * x] = uint8_t(x * 255 / kWidth);
				row[3 * x + 1] = uint8_t(y * 255 / kHeight);
				row[3 * x + 2] = uint8_t(seed >> 24);
			}
		}
		// The temporary stream is destroyed at the end of this statement, which flushes and closes
		// the file before its path can be asked for.
		std::ofstream(m_path, std::ios::binary)
			.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
	}
	~TestBitmap() { std::filesystem::remove(m_path); }
	const std::filesystem::path& path() const { return m_path; }

private:
	std::filesystem::path m_path;
};

const TestBitmap& Bitmap()
{
	static const TestBitmap bitmap;
	return bitmap;
}

const vestrel::kit::Picture& Loaded()
{
	static const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(Bitmap().path());
	return picture;
}

void BM_LoadBmp24(benchmark::State& state)
{
	// Fetched before the loop so that creating the file does not count as loading time.
	const auto& path = Bitmap().path();
	for (auto _ : state) {
		vestrel::kit::Picture p = vestrel::kit::LoadBmp(path);
		if (p.empty())
			state.SkipWithError("not loaded");
		benchmark::DoNotOptimize(p.bits());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}

void Resampled(benchmark::State& state, const vestrel::kit::Picture& source, uint32_t w, uint32_t h,
			   vestrel::kit::ResampleMode mode)
{
	for (auto _ : state) {
		// Resample changes its picture in place, so each pass needs a fresh copy, made while the
		// clock is stopped.
		state.PauseTiming();
		vestrel::kit::Picture p = source.Copy();
		state.ResumeTiming();
		if (!vestrel::kit::Resample(p, w, h, mode))
			state.SkipWithError("refused");
		benchmark::DoNotOptimize(p.bits());
	}
	// Items are output pixels, multiplied in 64 bits: doubling the bitmap gives 8000 * 6000 =
	// 48,000,000 per pass.
	state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(w) * h);
}

void BM_ResampleBilinearDouble24(benchmark::State& state)
{
	Resampled(state, Loaded(), 2 * kWidth, 2 * kHeight, vestrel::kit::ResampleMode::Bilinear);
}

void BM_ResampleNearest03_24(benchmark::State& state)
{
	// As a float 0.3 is slightly above 0.3, so the products end just over 1200 and 900 and
	// truncation gives exactly 1200 x 900.
	const double f = 0.3f;
	Resampled(state, Loaded(), uint32_t(kWidth * f), uint32_t(kHeight * f), vestrel::kit::ResampleMode::Nearest);
}

/// A zint-like 1-bit symbol picture: the palette path of bilinear resampling.
void BM_ResampleBilinearDouble1Bit(benchmark::State& state)
{
	constexpr uint32_t kSide = 1000;
	static const vestrel::kit::Picture symbol = [] {
		vestrel::kit::Picture p = vestrel::kit::Picture::CreatePalette(kSide, kSide, 1, {{255, 255, 255}, {0, 0, 0}});
		// Blocks 7 wide and 5 high alternate like a chessboard: x = 7, y = 0 gives 1 ^ 0 = 1,
		// black, and x = 7, y = 5 gives 1 ^ 1 = 0, white.
		for (uint32_t y = 0; y < kSide; ++y)
			for (uint32_t x = 0; x < kSide; ++x)
				p.setIndex(x, y, ((x / 7) ^ (y / 5)) & 1);
		return p;
	}();
	Resampled(state, symbol, 2 * kSide, 2 * kSide, vestrel::kit::ResampleMode::Bilinear);
}

BENCHMARK(BM_LoadBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleBilinearDouble24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleNearest03_24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleBilinearDouble1Bit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
