/*
 * Holds the names, texts and weights of the failure reasons in one table indexed by enumerator
 * value. The weights rank the reasons, which lets FailureFold reduce a run of failures to a single
 * one.
 */
#include "FailureReason.h"

#include <array>

namespace vestrel {

namespace {

struct ReasonWords
{
	std::string_view name;
	std::string_view text;
	int weight; ///< MoreTelling prefers the heavier
};

// In the order of the enumeration.
constexpr std::array<ReasonWords, 9> kReasons{{
	{"", "", 0},
	{kit::InputReasonName(kit::InputReason::FileUnreadable), "file unreadable", 6},
	{kit::InputReasonName(kit::InputReason::NotAPicture), "not a picture", 5},
	{kit::InputReasonName(kit::InputReason::PictureTooLarge), "picture too large", 4},
	{"no-symbol", "no symbol found", 1},
	{"symbol-not-verified", "symbol found but not verified", 7},
	{"plugin-failed", "the decoder plug-in found nothing", 2},
	{"reader-error", "reader error", 3},
	{"timeout", "timed out", 8},
}};

const ReasonWords& WordsOf(FailureReason reason)
{
	// A value past the table's end gets the empty first entry, whose weight of 0 loses to the
	// others.
	const auto index = static_cast<std::size_t>(reason);
	return index < kReasons.size() ? kReasons[index] : kReasons[0];
}

} // namespace

std::string_view ReasonName(FailureReason reason)
{
	return WordsOf(reason).name;
}

std::string_view ReasonText(FailureReason reason)
{
	return WordsOf(reason).text;
}

FailureReason MoreTelling(FailureReason a, FailureReason b)
{
	return WordsOf(b).weight > WordsOf(a).weight ? b : a;
}

// The same reason again does not replace the kept failure, so the earliest detail stays. After
// reader-error (3), timeout (8) takes over but no-symbol (1) does not.
void FailureFold::Consider(const Failure& failure)
{
	if (MoreTelling(m_failure.reason, failure.reason) != m_failure.reason)
		m_failure = failure;
}

} // namespace vestrel
