#include "FileJobs.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vestrel::cli {

namespace {

using Clock = JobControl::Clock;

/// Where one job stands.
struct JobState
{
	bool finished = false;
	bool givenUp = false;
	std::optional<Clock::time_point> giveUpAt;
};

/// What the runner and its threads share. It lives on the heap, owned by every thread and the runner together:
/// a thread left with a late job may outlive the runner.
struct Shared
{
	std::mutex mutex;
	std::condition_variable changed;
	std::size_t next = 0;
	std::vector<JobState> jobs;
	std::function<void(std::size_t, JobControl&)> work;
};

class Control final : public JobControl
{
public:
	Control(Shared& shared, std::size_t job) : m_shared(shared), m_job(job) {}
	void GiveUpAt(Clock::time_point at) override
	{
		{
			const std::lock_guard lock(m_shared.mutex);
			m_shared.jobs[m_job].giveUpAt = at;
		}
		m_shared.changed.notify_all();
	}

private:
	Shared& m_shared;
	std::size_t m_job;
};

/// A thread's loop: jobs in turn until none is left, or until the runner gave up on the one it ran.
void Serve(std::shared_ptr<Shared> shared)
{
	for (;;) {
		std::size_t job;
		{
			const std::lock_guard lock(shared->mutex);
			if (shared->next >= shared->jobs.size())
				return;
			job = shared->next++;
		}
		Control control(*shared, job);
		shared->work(job, control);
		bool late;
		{
			const std::lock_guard lock(shared->mutex);
			shared->jobs[job].finished = true;
			late = shared->jobs[job].givenUp;
		}
		shared->changed.notify_all();
		// Another thread took this one's place when the runner gave up on its job.
		if (late)
			return;
	}
}

} // namespace

bool RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t, JobControl&)>& work,
				const std::function<void(std::size_t, bool)>& done)
{
	if (count == 0)
		return false;
	auto shared = std::make_shared<Shared>();
	shared->jobs.resize(count);
	shared->work = work;
	std::vector<std::thread> pool;
	const std::size_t helpers = std::min<std::size_t>(std::max(threads, 1u), count);
	for (std::size_t t = 0; t < helpers; ++t)
		pool.emplace_back(Serve, shared);
	bool anyGivenUp = false;
	for (std::size_t i = 0; i < count; ++i) {
		std::unique_lock lock(shared->mutex);
		JobState& job = shared->jobs[i];
		for (;;) {
			if (job.finished)
				break;
			if (job.giveUpAt && Clock::now() >= *job.giveUpAt) {
				job.givenUp = true;
				break;
			}
			if (job.giveUpAt)
				shared->changed.wait_until(lock, *job.giveUpAt);
			else
				shared->changed.wait(lock);
		}
		const bool finished = job.finished;
		lock.unlock();
		if (!finished) {
			anyGivenUp = true;
			pool.emplace_back(Serve, shared);
		}
		done(i, finished);
	}
	// Every job has been handed out and finished or given up on: a thread still running holds a late job.
	bool lateRunning = false;
	{
		const std::lock_guard lock(shared->mutex);
		for (const JobState& job : shared->jobs)
			lateRunning = lateRunning || !job.finished;
	}
	if (!anyGivenUp || !lateRunning) {
		for (std::thread& thread : pool)
			thread.join();
		return false;
	}
	// The threads with late jobs cannot be told apart from those ending now; none may be waited for.
	for (std::thread& thread : pool)
		thread.detach();
	return true;
}

} // namespace vestrel::cli
