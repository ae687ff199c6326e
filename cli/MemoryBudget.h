#pragma once
// One memory budget shared by the parallel file jobs, so that the number of jobs does not decide the peak.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace vestrel::cli {

/// Admits jobs while their estimated costs fit the budget together, in the order they ask.
class MemoryBudget
{
public:
	/// Holds its job's share until destroyed; an empty ticket holds nothing.
	class Ticket
	{
	public:
		Ticket() = default;
		Ticket(Ticket&& other) noexcept;
		Ticket& operator=(Ticket&& other) noexcept;
		~Ticket();

	private:
		friend class MemoryBudget;
		Ticket(MemoryBudget* budget, std::size_t bytes) : budget_(budget), bytes_(bytes) {}
		MemoryBudget* budget_ = nullptr;
		std::size_t bytes_ = 0;
	};

	/// `total` bytes for all jobs at once.
	explicit MemoryBudget(std::size_t total) : total_(total) {}
	MemoryBudget(const MemoryBudget&) = delete;
	MemoryBudget& operator=(const MemoryBudget&) = delete;

	/// Blocks until `bytes` fit beside the jobs admitted before, or, for a cost beyond the whole budget, until no
	/// other job holds a ticket: such a job runs alone rather than never. First come, first admitted.
	Ticket Admit(std::size_t bytes);

	std::size_t total() const { return total_; }

private:
	void Release(std::size_t bytes);

	std::mutex mutex_;
	std::condition_variable changed_;
	const std::size_t total_;
	std::size_t used_ = 0;
	std::size_t holders_ = 0;
	uint64_t asked_ = 0;   ///< tickets asked for so far: the next one's place in the queue
	uint64_t serving_ = 0; ///< the place in the queue admitted next
};

} // namespace vestrel::cli
