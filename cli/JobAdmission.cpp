#include "JobAdmission.h"

#include "JobCost.h"

#include <algorithm>

namespace vestrel::cli {

namespace {

/// "the memory budget is 512 MiB", the end of every refusal for the budget.
std::string BudgetWords(std::size_t budget)
{
	return "the memory budget is " + SizeInWords(budget);
}

/// The refusal of a picture whose size needs `cost` beyond the budget.
kit::InputFailure PictureOverBudget(const kit::DeclaredSize& size, std::size_t cost, std::size_t budget)
{
	return {kit::InputReason::PictureTooLarge, "picture too large (" + std::to_string(size.width) + "x" +
												   std::to_string(size.height) + " pixels need about " +
												   SizeInWords(cost) + "; " + BudgetWords(budget) + ")"};
}

/// The refusal of a file longer than the budget leaves it, in FileTooLarge()'s words.
kit::InputFailure FileOverBudget(std::size_t mostBytes, std::size_t budget)
{
	return {kit::InputReason::PictureTooLarge, "file too large (the limit is " + SizeInWords(mostBytes) +
												   " under a memory budget of " + SizeInWords(budget) + ")"};
}

} // namespace

HeadVerdict JobAdmission::AtHead(const kit::FileHead& head)
{
	const std::optional<kit::DeclaredSize> declared = kit::PeekSize(head);
	if (m_capped)
		return Capped(head, declared);
	// A stream counts as the most it may hold, and a cost beyond the whole budget runs alone.
	m_ticket = m_budget.Admit(JobCost(declared, head.fileSize));
	return {};
}

HeadVerdict JobAdmission::Capped(const kit::FileHead& head, const std::optional<kit::DeclaredSize>& declared)
{
	const std::size_t budget = m_budget.total();
	// Of a stream only the head is known; the rest may take what the budget leaves beside the picture.
	const std::size_t fileBytes = m_stream ? head.bytes.size() : head.fileSize;
	// Without a declared size, what reading the file costs must fit; the whole file tells the rest (OnceRead).
	const kit::DeclaredSize size = declared.value_or(kit::DeclaredSize{});
	const std::size_t cost = JobCost(size, fileBytes);
	if (cost > budget) {
		if (cost > JobCost(kit::DeclaredSize{}, fileBytes))
			return {PictureOverBudget(size, cost, budget)};
		// The file alone: more than the budget leaves beside what every job takes.
		return {FileOverBudget(budget - std::min(budget, JobCost(kit::DeclaredSize{}, 0)), budget)};
	}
	HeadVerdict verdict;
	if (m_stream) {
		verdict.mostBytes = std::min(kit::kMaxPictureFileBytes, budget - JobCost(size, 0));
		verdict.beyond = FileOverBudget(verdict.mostBytes, budget);
	}
	m_judgeWhole = !declared;
	m_ticket = m_budget.Admit(m_judgeWhole ? budget : JobCost(size, m_stream ? verdict.mostBytes : fileBytes));
	return verdict;
}

kit::InputFailure JobAdmission::OnceRead(std::span<const uint8_t> bytes) const
{
	if (!m_judgeWhole)
		return {};
	// Still unknown: no picture the loader would make, which it says itself.
	const std::optional<kit::DeclaredSize> declared = kit::PeekSize(bytes, bytes.size());
	if (!declared)
		return {};
	const std::size_t cost = JobCost(declared, bytes.size());
	if (cost <= m_budget.total())
		return {};
	return PictureOverBudget(*declared, cost, m_budget.total());
}

std::string SizeInWords(uint64_t bytes)
{
	constexpr uint64_t kKiB = 1024, kMiB = kKiB << 10, kGiB = kMiB << 10;
	const auto up = [](uint64_t value, uint64_t unit) { return (value + unit - 1) / unit; };
	if (bytes >= kGiB) {
		const uint64_t tenths = bytes / kGiB * 10 + up(bytes % kGiB * 10, kGiB);
		return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " GiB";
	}
	if (bytes >= kMiB)
		return std::to_string(up(bytes, kMiB)) + " MiB";
	if (bytes >= kKiB)
		return std::to_string(up(bytes, kKiB)) + " KiB";
	return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

} // namespace vestrel::cli
