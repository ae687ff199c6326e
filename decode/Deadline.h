#pragma once
// When a caller stops waiting for a decode. A running reader cannot be stopped, so the deadline is looked at
// between attempts: the attempt running when it passes still ends, no later one begins.

#include <chrono>
#include <optional>

namespace vestrel {

/// A point in time on the steady clock, or none (never passes).
class Deadline
{
public:
	using Clock = std::chrono::steady_clock;

	/// Never passes.
	Deadline() = default;
	/// Passes `limit` from now.
	static Deadline After(Clock::duration limit) { return Deadline(Clock::now() + limit); }

	/// Whether it is set and now at or past it.
	bool Passed() const { return m_at && Clock::now() >= *m_at; }
	/// The point in time; none when it never passes.
	std::optional<Clock::time_point> at() const { return m_at; }

private:
	explicit Deadline(Clock::time_point at) : m_at(at) {}

	std::optional<Clock::time_point> m_at;
};

} // namespace vestrel
