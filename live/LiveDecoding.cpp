#include "LiveDecoding.h"

#include <utility>

namespace vestrel {

LiveDecoding::LiveDecoding(Notify reportWaiting, Notify workerEnded)
	: m_reportWaiting(std::move(reportWaiting)), m_workerEnded(std::move(workerEnded))
{
}

LiveDecoding::~LiveDecoding()
{
	RequestStop();
	Join();
}

void LiveDecoding::Start(const Worker& worker, LiveDialog& dialog)
{
	Join();
	m_ended = false;
	// Held until the run's stop source is in place: a worker that asks at once must not see the
	// previous run's stop request.
	const std::lock_guard lock(m_mutex);
	m_thread = std::jthread([this, worker, &dialog] {
		if (worker)
			worker(dialog);
		m_ended = true;
		if (m_workerEnded)
			m_workerEnded();
	});
	m_stop = m_thread.get_stop_source();
}

void LiveDecoding::RequestStop()
{
	const std::lock_guard lock(m_mutex);
	m_stop.request_stop();
	++m_generation;
}

bool LiveDecoding::StopRequested() const
{
	const std::lock_guard lock(m_mutex);
	return m_stop.stop_requested();
}

void LiveDecoding::Join()
{
	if (m_thread.joinable())
		m_thread.join();
}

void LiveDecoding::Post(LiveReport report)
{
	{
		const std::lock_guard lock(m_mutex);
		const uint64_t generation = m_stop.stop_requested() ? kStoppedRun : m_generation;
		if (m_pending) {
			// Not shown yet: the newer frame replaces it, but a decoded text must not be lost to a
			// later frame that decoded nothing (that frame keeps the shown text).
			// Likewise a frame that draws nothing leaves the earlier frame's picture to be drawn.
			auto& [pending, pendingGeneration] = *m_pending;
			if (pendingGeneration == generation) {
				if (!report.result)
					report.result = std::move(pending.result);
				if (report.picture.empty() || report.drawnWidth <= 0 || report.drawnHeight <= 0) {
					report.picture = std::move(pending.picture);
					report.drawnWidth = pending.drawnWidth;
					report.drawnHeight = pending.drawnHeight;
				}
			}
			*m_pending = {std::move(report), generation};
			return;
		}
		m_pending.emplace(std::move(report), generation);
	}
	if (m_reportWaiting)
		m_reportWaiting();
}

std::optional<LiveReport> LiveDecoding::Take()
{
	const std::lock_guard lock(m_mutex);
	std::optional<std::pair<LiveReport, uint64_t>> pending;
	pending.swap(m_pending);
	if (!pending || pending->second != m_generation)
		return std::nullopt;
	return std::move(pending->first);
}

} // namespace vestrel
