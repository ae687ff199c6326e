// The ordered job runner of vestrel-cli on real threads: results in the order of the files, and a job that runs past
// its time given up on while the later ones go on. The ThreadSanitizer stage runs it too.

#include "cli/FileJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using vestrel::cli::JobControl;
using vestrel::cli::RunInOrder;
using namespace std::chrono_literals;

namespace {

/// What the jobs of one run share; held by the jobs themselves, so that a late one may outlive the run.
struct Log
{
	std::mutex mutex;
	std::vector<std::size_t> order;
	std::vector<bool> finished;
	std::atomic<int> running{0};
	std::atomic<bool> lateDone{false};
};

TEST(FileJobs, ResultsComeInTheOrderOfTheJobs)
{
	for (unsigned threads : {1u, 3u, 8u}) {
		auto log = std::make_shared<Log>();
		std::vector<int> results(40, -1);
		const bool late = RunInOrder(
			results.size(), threads,
			[&results](std::size_t i, JobControl&) {
				// Later jobs finish first: the order must come from the runner, not from the timing.
				std::this_thread::sleep_for(std::chrono::microseconds((40 - i) * 50));
				results[i] = int(i);
			},
			[&](std::size_t i, bool finished) {
				EXPECT_TRUE(finished);
				EXPECT_EQ(results[i], int(i));
				log->order.push_back(i);
			});
		EXPECT_FALSE(late);
		ASSERT_EQ(log->order.size(), results.size());
		for (std::size_t i = 0; i < log->order.size(); ++i)
			EXPECT_EQ(log->order[i], i);
	}
}

TEST(FileJobs, AJobPastItsTimeIsGivenUpOnAndTheOthersGoOn)
{
	for (unsigned threads : {1u, 2u}) {
		auto log = std::make_shared<Log>();
		// The late job touches only what it shares with the test through `log`.
		const auto work = [log](std::size_t i, JobControl& control) {
			if (i == 1) {
				control.GiveUpAt(JobControl::Clock::now() + 20ms);
				std::this_thread::sleep_for(500ms);
				log->lateDone = true;
				return;
			}
			// A deadline that does not pass changes nothing.
			control.GiveUpAt(JobControl::Clock::now() + 60s);
		};
		const bool late = RunInOrder(4, threads, work, [&](std::size_t i, bool finished) {
			const std::lock_guard lock(log->mutex);
			log->order.push_back(i);
			log->finished.push_back(finished);
			// The jobs after the late one come while it still runs.
			if (i > 1) {
				EXPECT_FALSE(log->lateDone) << i;
			}
		});
		EXPECT_TRUE(late);
		EXPECT_EQ(log->order, (std::vector<std::size_t>{0, 1, 2, 3}));
		EXPECT_EQ(log->finished, (std::vector<bool>{true, false, true, true}));
		// The late job ends on its own; nothing here waits for it but the test.
		while (!log->lateDone)
			std::this_thread::sleep_for(10ms);
	}
}

TEST(FileJobs, AJobThatEndsBeforeItsTimeIsNotGivenUpOn)
{
	std::vector<bool> finished;
	const bool late = RunInOrder(
		3, 2,
		[](std::size_t, JobControl& control) {
			control.GiveUpAt(JobControl::Clock::now() + 30s);
			std::this_thread::sleep_for(5ms);
		},
		[&](std::size_t, bool done) { finished.push_back(done); });
	EXPECT_FALSE(late);
	EXPECT_EQ(finished, (std::vector<bool>{true, true, true}));
}

} // namespace
