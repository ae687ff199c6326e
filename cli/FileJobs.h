#pragma once
// Running one job per file on several threads while the results come out in the order of the files, and giving up
// on a job that runs past its time.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

namespace vestrel::cli {

/// What a running job tells the runner.
class JobControl
{
public:
	using Clock = std::chrono::steady_clock;
	/// From `at` on, the runner stops waiting for this job's result.
	virtual void GiveUpAt(Clock::time_point at) = 0;

protected:
	~JobControl() = default;
};

/// Calls `work(i, control)` for every i below `count` on up to `threads` threads (at least one) and `done(i, true)`
/// on the calling thread in the order 0, 1, 2, ..., each as soon as its work and every earlier one has finished.
/// A job still running when the time it gave (JobControl::GiveUpAt) comes gets `done(i, false)` then instead, and
/// its thread is left to finish it while a new thread takes its place: a reader that cannot be interrupted holds
/// up no later file. `work(i, ...)` of a job given up on may still run after `done(i, false)`: it must touch
/// nothing that `done` uses for it.
/// Returns whether such a job is still running: the caller must then end the process without returning from main
/// or destroying what the jobs use (std::_Exit after flushing), since that work still reads it.
[[nodiscard]] bool RunInOrder(std::size_t count, unsigned threads,
							  const std::function<void(std::size_t, JobControl&)>& work,
							  const std::function<void(std::size_t, bool finished)>& done);

} // namespace vestrel::cli
