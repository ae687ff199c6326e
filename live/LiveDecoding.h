#pragma once
// The lifecycle of live decoding: one worker run at a time, its stop request, and the frame report
// the dialog has not shown yet. Knows no window: the dialog drives it and is told through callbacks.

#include "LiveDialog.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace vestrel {

class LiveDecoding
{
public:
	/// A worker procedure: runs until the dialog it is given says stop, then returns.
	using Worker = std::function<void(LiveDialog&)>;
	using Notify = std::function<void()>;

	/// `reportWaiting` runs on the worker's thread when a report starts waiting to be taken (one call
	/// serves every report merged into it); `workerEnded` runs there when a worker has returned.
	LiveDecoding(Notify reportWaiting, Notify workerEnded);
	/// Asks a running worker to stop and waits for its end.
	~LiveDecoding();
	LiveDecoding(const LiveDecoding&) = delete;
	LiveDecoding& operator=(const LiveDecoding&) = delete;

	/// Starts `worker` on a new thread with `dialog`; a previous worker is waited for first, so two
	/// workers never share the camera.
	void Start(const Worker& worker, LiveDialog& dialog);
	/// Asks the running worker to stop; what it reports from now on is dropped. Never waits.
	void RequestStop();
	/// Any thread: whether the current run was asked to stop (false before the first run).
	bool StopRequested() const;
	/// Whether no worker is running: none was started, or the last one has returned.
	bool Ended() const { return m_ended; }
	/// Whether a worker thread is left to join.
	bool Joinable() const { return m_thread.joinable(); }
	/// Waits for the worker's end and joins it; nothing happens when there is none.
	void Join();
	/// The current run's thread, for callers that only need to know one was started.
	const std::jthread& Thread() const { return m_thread; }

	/// Worker side: hands over one frame's report. A report not taken yet is merged into it.
	void Post(LiveReport report);
	/// UI side: the waiting report, when there is one from the current, unstopped run.
	std::optional<LiveReport> Take();

private:
	/// Reports posted after a stop request carry this run number, which is never current.
	static constexpr uint64_t kStoppedRun = 0;

	Notify m_reportWaiting;
	Notify m_workerEnded;
	/// Guards the run's stop source together with its number, so a report is tagged consistently,
	/// and the report not yet taken.
	mutable std::mutex m_mutex;
	std::stop_source m_stop;
	uint64_t m_generation = 1;
	std::optional<std::pair<LiveReport, uint64_t>> m_pending;
	std::atomic<bool> m_ended{true};
	std::jthread m_thread;
};

/// Reads as the current run's stop request, so the dialog keeps its stop flag member as a name.
class StopRequestView
{
public:
	explicit StopRequestView(const LiveDecoding& live) : m_live(live) {}
	explicit operator bool() const { return m_live.StopRequested(); }

private:
	const LiveDecoding& m_live;
};

} // namespace vestrel
