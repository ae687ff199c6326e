#pragma once
// One file's way into the memory budget the parallel jobs share: judged by the size its head declares before the
// rest is read, and again once it is read whole when the head could not tell.

#include "MemoryBudget.h"
#include "search/FindInInput.h"

#include <cstddef>
#include <span>

namespace vestrel::cli {

/// Holds one file's share of the budget from its head until the job ends. Under a budget the user set (`capped`), a
/// file that would need more than all of it is refused and no job ever runs beyond it; under the default budget
/// such a file runs alone.
class JobAdmission
{
public:
	/// `stream`: the input is standard input, whose size shows only at its end.
	JobAdmission(MemoryBudget& budget, bool capped, bool stream) : m_budget(budget), m_capped(capped), m_stream(stream)
	{
	}
	JobAdmission(const JobAdmission&) = delete;
	JobAdmission& operator=(const JobAdmission&) = delete;

	/// ReadInput's judge of the head: waits for the share the file's cost asks, or refuses it.
	HeadVerdict AtHead(const kit::FileHead& head);
	/// LoadFile's judge of the whole input: refuses one whose head did not show its size, now that the whole shows it
	/// to need more than the budget the user set.
	kit::InputFailure OnceRead(std::span<const uint8_t> bytes) const;

private:
	HeadVerdict Capped(const kit::FileHead& head, const std::optional<kit::DeclaredSize>& declared);

	MemoryBudget& m_budget;
	const bool m_capped;
	const bool m_stream;
	MemoryBudget::Ticket m_ticket;
	bool m_judgeWhole = false;
};

/// A number of bytes as people read it: "1.1 GiB", "512 MiB", "64 KiB", "100 bytes"; rounded up.
std::string SizeInWords(uint64_t bytes);

} // namespace vestrel::cli
