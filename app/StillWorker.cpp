/*
 * Passes jobs to one thread through a single slot, m_waiting, guarded by m_mutex.
 */
#include "StillWorker.h"

namespace vestrel {

StillWorker::StillWorker() : m_thread([this](std::stop_token stop) { Serve(stop); }) {}

StillWorker::~StillWorker()
{
	Stop();
}

void StillWorker::Submit(Job job)
{
	{
		const std::lock_guard lock(m_mutex);
		m_waiting = std::move(job);
	}
	m_wake.notify_one();
}

void StillWorker::Stop()
{
	{
		const std::lock_guard lock(m_mutex);
		m_waiting.reset();
	}
	if (m_thread.joinable()) {
		m_thread.request_stop();
		m_thread.join();
	}
}

void StillWorker::Serve(std::stop_token stop)
{
	for (;;) {
		Job job;
		{
			std::unique_lock lock(m_mutex);
			// The wait returns whether a job is there, so a stop request with an empty slot ends
			// the thread.
			if (!m_wake.wait(lock, stop, [this] { return m_waiting.has_value(); }))
				return;
			job = std::move(*m_waiting);
			m_waiting.reset();
		}
		// Run without the lock, so Submit need not wait for it.
		job();
	}
}

} // namespace vestrel
