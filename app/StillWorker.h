#pragma once
// The still procedure off the UI thread: one run at a time on one thread, the newest request waiting in place of
// any older one, so a window that asks again never queues a backlog of pictures.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vestrel {

/// Runs still decodes one after another on its own thread; a request that arrives while one runs replaces any
/// request still waiting. The running one ends on its own (a reader cannot be stopped mid-attempt): its caller
/// drops what it reports by a generation number.
class StillWorker
{
public:
	using Job = std::function<void()>;

	StillWorker();
	/// Drops the waiting request and waits for the running one's end.
	~StillWorker();
	StillWorker(const StillWorker&) = delete;
	StillWorker& operator=(const StillWorker&) = delete;

	/// Runs `job` once the running one has ended, in place of any job still waiting.
	void Submit(Job job);
	/// Drops the waiting request and waits for the running one's end; no job runs after it.
	void Stop();

private:
	void Serve(std::stop_token stop);

	std::mutex m_mutex;
	std::condition_variable_any m_wake;
	std::optional<Job> m_waiting;
	std::jthread m_thread; ///< last: it ends before the members it reads go
};

} // namespace vestrel
