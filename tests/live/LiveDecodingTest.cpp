// The live-decoding lifecycle on real threads: start, stop, restart, and the report hand-over.

#include "live/FakeLiveDialog.h"

#include "live/LiveDecoding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using vestrel::LiveDecoding;
using vestrel::LiveReport;

/// A dialog whose stop request is the lifecycle's, as the main dialog's is. Made before the
/// lifecycle, so that it outlives the worker the lifecycle's end waits for.
class Dialog : public testing_support::FakeLiveDialog
{
public:
	bool StopRequested() const override { return live->StopRequested(); }
	const LiveDecoding* live = nullptr;
};

/// Runs until asked to stop.
void UntilStopped(vestrel::LiveDialog& dialog)
{
	while (!dialog.StopRequested())
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LiveReport Report(std::optional<std::u16string> result, int drawnWidth = 0)
{
	LiveReport report;
	report.result = std::move(result);
	if (drawnWidth > 0) {
		report.picture = vestrel::kit::Picture::Create(4, 4);
		report.drawnWidth = drawnWidth;
		report.drawnHeight = 10;
	}
	return report;
}

TEST(LiveDecoding, StopsAWorkerThatPollsAndSaysSo)
{
	std::atomic<int> ended{0};
	Dialog dialog;
	LiveDecoding live({}, [&] { ++ended; });
	dialog.live = &live;
	EXPECT_TRUE(live.Ended());
	EXPECT_FALSE(live.StopRequested());

	live.Start(UntilStopped, dialog);
	EXPECT_TRUE(live.Joinable());
	EXPECT_FALSE(live.StopRequested());
	live.RequestStop();
	EXPECT_TRUE(live.StopRequested());
	live.Join();
	EXPECT_TRUE(live.Ended());
	EXPECT_FALSE(live.Joinable());
	EXPECT_EQ(ended, 1);
}

TEST(LiveDecoding, ANewRunNeverSeesThePreviousStopRequest)
{
	Dialog dialog;
	LiveDecoding live({}, {});
	dialog.live = &live;
	std::atomic<int> sawStop{0};
	std::atomic<bool> asked{false};
	// The worker asks at once, racing the start that put its run in place.
	const LiveDecoding::Worker asksAtOnce = [&](vestrel::LiveDialog& d) {
		if (d.StopRequested())
			++sawStop;
		asked = true;
		UntilStopped(d);
	};
	for (int run = 0; run < 200; ++run) {
		asked = false;
		live.Start(asksAtOnce, dialog);
		while (!asked)
			std::this_thread::yield();
		live.RequestStop();
	}
	live.Join();
	EXPECT_EQ(sawStop, 0);
}

TEST(LiveDecoding, StartWaitsForTheWorkerBeforeIt)
{
	Dialog dialog;
	LiveDecoding live({}, {});
	dialog.live = &live;
	std::atomic<int> running{0};
	std::atomic<int> mostAtOnce{0};
	const LiveDecoding::Worker counted = [&](vestrel::LiveDialog& d) {
		mostAtOnce = std::max(mostAtOnce.load(), ++running);
		UntilStopped(d);
		--running;
	};
	live.Start(counted, dialog);
	live.RequestStop();
	live.Start(counted, dialog);
	live.RequestStop();
	live.Join();
	EXPECT_EQ(mostAtOnce, 1);
}

TEST(LiveDecoding, DestructionStopsAndJoinsTheWorker)
{
	std::atomic<bool> returned{false};
	{
		Dialog dialog;
		LiveDecoding live({}, {});
		dialog.live = &live;
		live.Start(
			[&](vestrel::LiveDialog& d) {
				UntilStopped(d);
				returned = true;
			},
			dialog);
	}
	EXPECT_TRUE(returned);
}

TEST(LiveDecoding, OneNotificationServesEveryReportMergedIntoIt)
{
	std::atomic<int> notified{0};
	LiveDecoding live([&] { ++notified; }, {});
	live.Post(Report(u"first", 100));
	live.Post(Report(std::nullopt));
	live.Post(Report(std::nullopt, 0));
	EXPECT_EQ(notified, 1);

	const std::optional<LiveReport> taken = live.Take();
	ASSERT_TRUE(taken);
	// A later frame without text or picture keeps what the earlier one brought.
	EXPECT_EQ(taken->result, u"first");
	EXPECT_EQ(taken->drawnWidth, 100);
	EXPECT_FALSE(live.Take());

	live.Post(Report(u"second"));
	EXPECT_EQ(notified, 2);
	EXPECT_EQ(live.Take()->result, u"second");
}

TEST(LiveDecoding, ReportsOfAStoppedRunAreNeverShown)
{
	Dialog dialog;
	LiveDecoding live({}, {});
	dialog.live = &live;
	live.Post(Report(u"before the stop"));
	live.RequestStop();
	EXPECT_FALSE(live.Take());
	// Posted after the stop request, by a worker that has not seen it yet.
	live.Post(Report(u"after the stop"));
	EXPECT_FALSE(live.Take());

	live.Start(UntilStopped, dialog);
	live.Post(Report(u"new run"));
	EXPECT_EQ(live.Take()->result, u"new run");
	live.RequestStop();
	live.Join();
}

} // namespace
