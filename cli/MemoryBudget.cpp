/*
 * A mutex-guarded account with a queue: Admit takes a place, waits until it is served and the
 * bytes fit, then books them, and the Ticket it returns gives them back through Release.
 */
#include "MemoryBudget.h"

#include <utility>

namespace vestrel::cli {

MemoryBudget::Ticket::Ticket(Ticket&& other) noexcept
	: budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0))
{
}

MemoryBudget::Ticket& MemoryBudget::Ticket::operator=(Ticket&& other) noexcept
{
	if (this != &other) {
		// The share held so far goes back first; overwriting it would leave its bytes booked for
		// ever.
		if (budget_)
			budget_->Release(bytes_);
		budget_ = std::exchange(other.budget_, nullptr);
		bytes_ = std::exchange(other.bytes_, 0);
	}
	return *this;
}

MemoryBudget::Ticket::~Ticket()
{
	if (budget_)
		budget_->Release(bytes_);
}

MemoryBudget::Ticket MemoryBudget::Admit(std::size_t bytes)
{
	std::unique_lock lock(mutex_);
	const uint64_t place = asked_++;
	// Later jobs wait behind an earlier large one; otherwise small ones could keep it waiting for ever.
	changed_.wait(lock,
				  [&] { return serving_ == place && (holders_ == 0 || (bytes <= total_ && used_ <= total_ - bytes)); });
	++serving_;
	++holders_;
	// An oversized job lifts this above total_: with a total of 100, a job of 150 makes it 150,
	// and the next in line waits until no ticket is held.
	used_ += bytes;
	lock.unlock();
	// The next place may fit as well, and its thread can be any of the waiting ones, so all are
	// woken.
	changed_.notify_all();
	return Ticket(this, bytes);
}

void MemoryBudget::Release(std::size_t bytes)
{
	{
		const std::lock_guard lock(mutex_);
		used_ -= bytes;
		--holders_;
	}
	changed_.notify_all();
}

} // namespace vestrel::cli
