// The memory budget of parallel jobs on real threads, the cost estimate it is fed, and the sizes --memory takes.

#include "cli/MemoryBudget.h"
#include "cli/Arguments.h"
#include "cli/JobAdmission.h"
#include "cli/JobCost.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

using vestrel::cli::MemoryBudget;

namespace {

/// Runs jobs of the given costs on one thread each and returns the most they held at once.
std::size_t PeakHeld(MemoryBudget& budget, const std::vector<std::size_t>& costs, std::size_t* mostAtOnce = nullptr)
{
	std::atomic<std::size_t> held{0}, peak{0}, running{0}, mostRunning{0};
	{
		std::vector<std::jthread> threads;
		for (const std::size_t cost : costs)
			threads.emplace_back([&, cost] {
				const MemoryBudget::Ticket ticket = budget.Admit(cost);
				const std::size_t now = held += cost;
				const std::size_t together = ++running;
				for (std::size_t seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
				}
				for (std::size_t seen = mostRunning;
					 together > seen && !mostRunning.compare_exchange_weak(seen, together);) {
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(5));
				--running;
				held -= cost;
			});
	}
	if (mostAtOnce)
		*mostAtOnce = mostRunning;
	return peak;
}

} // namespace

TEST(MemoryBudget, JobsTogetherStayWithinTheBudget)
{
	MemoryBudget budget(100);
	const std::vector<std::size_t> costs{60, 30, 50, 10, 40, 70, 20, 90, 5, 45, 35, 25};
	std::size_t mostAtOnce = 0;
	EXPECT_LE(PeakHeld(budget, costs, &mostAtOnce), 100u);
	// The budget holds several jobs at once, not one after another.
	EXPECT_GE(mostAtOnce, 2u);
	// Every ticket came back: the whole budget is free again.
	EXPECT_LE(PeakHeld(budget, {100}), 100u);
}

TEST(MemoryBudget, AJobBeyondTheWholeBudgetRunsAlone)
{
	MemoryBudget budget(100);
	std::size_t mostAtOnce = 0;
	const std::size_t peak = PeakHeld(budget, {150, 150, 150}, &mostAtOnce);
	EXPECT_EQ(peak, 150u);
	EXPECT_EQ(mostAtOnce, 1u);
	// After it, small jobs share the budget again.
	EXPECT_LE(PeakHeld(budget, {20, 150, 20, 20}), 150u);
}

TEST(MemoryBudget, MovedTicketsReleaseOnce)
{
	MemoryBudget budget(10);
	{
		MemoryBudget::Ticket first = budget.Admit(10);
		MemoryBudget::Ticket moved = std::move(first);
		first = std::move(moved); // back again, then both go
	}
	// Released exactly once, else the books no longer balance and the next jobs crowd in or wait for ever.
	std::size_t mostAtOnce = 0;
	EXPECT_EQ(PeakHeld(budget, {10, 10, 10}, &mostAtOnce), 10u);
	EXPECT_EQ(mostAtOnce, 1u);
}

TEST(JobCost, UnknownSizeCostsTheMostAnyPictureCan)
{
	const vestrel::kit::DeclaredSize largest{10000, 10000, 4, uint64_t{600} << 20};
	const vestrel::kit::DeclaredSize small{640, 480, 1};
	EXPECT_GE(vestrel::cli::JobCost(std::nullopt, 1000), vestrel::cli::JobCost(largest, 1000));
	EXPECT_LT(vestrel::cli::JobCost(small, 1000), vestrel::cli::JobCost(largest, 1000));
}

// Peaks of vestrel-cli measured with /usr/bin/time (cli/JobCost.cpp tells how): the estimate must cover each, the
// reader's buffers and the search's alike, without asking for much more.
TEST(JobCost, CoversTheMeasuredPeaks)
{
	const struct
	{
		const char* name;
		vestrel::kit::DeclaredSize declared;
		std::size_t fileBytes;
		double peakMiB;
	} cases[] = {
		{"TIFF deflate", {10000, 10000, 3, 400120000}, 18219560, 776.6},
		{"TIFF uncompressed", {10000, 10000, 3, 400030000}, 300000140, 961.4},
		{"TIFF deflate RGBA, one strip", {10000, 10000, 3, 500388787}, 388937, 769.3},
		{"PNG interlaced RGBA", {10000, 10000, 3, 400120000}, 37607112, 747.0},
		{"JPEG progressive 4:4:4", {10000, 10000, 3, 600000000}, 30008423, 894.6},
		{"JPEG progressive grey", {10000, 10000, 1, 200000000}, 12685194, 568.6},
		{"JPEG progressive CMYK", {10000, 10000, 3, 800000000}, 45230361, 1097.3},
		{"BMP with alpha", {10000, 10000, 4, 0}, 400000054, 842.4},
		{"WebP lossy with alpha", {10000, 10000, 3, 500000000}, 13220522, 795.7},
		{"JPEG baseline, doubled attempt", {5000, 5000, 3, 0}, 6029189, 301.0},
		{"PNG grey, doubled attempt", {5000, 5000, 1, 0}, 2355006, 229.5},
		{"WebP, doubled attempt", {4000, 4000, 3, 0}, 1802960, 192.2},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const double cost = double(vestrel::cli::JobCost(c.declared, c.fileBytes)) / (1 << 20);
		EXPECT_GE(cost, c.peakMiB);
		EXPECT_LE(cost, c.peakMiB * 1.25);
	}
}

// Refusals for the budget name sizes as people read them, never below what they are.
TEST(JobAdmission, SizesInWords)
{
	const struct
	{
		uint64_t bytes;
		const char* words;
	} cases[] = {
		{1, "1 byte"},
		{1023, "1023 bytes"},
		{1024, "1 KiB"},
		{1025, "2 KiB"},
		{uint64_t{512} << 20, "512 MiB"},
		{(uint64_t{1} << 30) - 1, "1024 MiB"},
		{uint64_t{1} << 30, "1 GiB"},
		{(uint64_t{1} << 30) + 1, "1.1 GiB"},
		{uint64_t{1134} << 20, "1.2 GiB"},
		{uint64_t{2047} << 20, "2 GiB"},
		{std::numeric_limits<uint64_t>::max(), "17179869184 GiB"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(vestrel::cli::SizeInWords(c.bytes), c.words) << c.bytes;
}

TEST(JobCost, DefaultBudgetIsHalfTheAvailableMemory)
{
	const auto meminfo = testing_support::TempPath(".meminfo");
	std::ofstream(meminfo) << "MemTotal:       24000000 kB\nMemFree:        20000000 kB\n"
							  "MemAvailable:   8000000 kB\nBuffers:           1000 kB\n";
	EXPECT_EQ(vestrel::cli::DefaultMemoryBudget(meminfo.string()), std::size_t{4000000} * 1024);
	EXPECT_EQ(vestrel::cli::DefaultMemoryBudget("/nonexistent/meminfo"), std::numeric_limits<std::size_t>::max());
	EXPECT_GT(vestrel::cli::DefaultMemoryBudget(), 0u);
}

TEST(Arguments, MemorySizes)
{
	const struct
	{
		std::string_view text;
		std::size_t bytes; ///< 0: refused
	} cases[] = {
		{"512M", std::size_t{512} << 20},
		{"2G", std::size_t{2} << 30},
		{"2g", std::size_t{2} << 30},
		{"64k", std::size_t{64} << 10},
		{"1T", std::size_t{1} << 40},
		{"1048576", 1048576},
		{"", 0},
		{"0", 0},
		{"0G", 0},
		{"M", 0},
		{"-1", 0},
		{"1.5G", 0},
		{"2GB", 0},
		{"12X", 0},
		{" 5", 0},
		{"18446744073709551615", std::numeric_limits<std::size_t>::max()},
		{"18446744073709551615K", 0},
		{"17179869184G", 0},
	};
	for (const auto& c : cases)
		EXPECT_EQ(vestrel::cli::ParseSize(c.text), c.bytes) << c.text;
}
