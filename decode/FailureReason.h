#pragma once
// Why a decode gave no text: the command line tells its users; the window keeps its own two messages.

#include "kit/InputReason.h"

#include <string>
#include <string_view>

namespace vestrel {

/// Why no text came, from reading the file to verifying the symbol. The input's reasons are the kit's
/// (kit::InputReason), with their values: one converts to the other by a cast.
enum class FailureReason {
	None = int(kit::InputReason::None),                       ///< decoded
	FileUnreadable = int(kit::InputReason::FileUnreadable),   ///< the file could not be opened or read
	NotAPicture = int(kit::InputReason::NotAPicture),         ///< no picture in a format read here, or a damaged one
	PictureTooLarge = int(kit::InputReason::PictureTooLarge), ///< beyond the picture limits, or the memory there is
	NoSymbol,                                                 ///< no symbol found
	SymbolNotVerified, ///< a symbol was found and read, but its error correction refused what was read
	PluginFailed,      ///< the decoder plug-in gave no text
	ReaderError,       ///< a decoder could not finish: memory ran out, or the reader library failed
	Timeout,           ///< the decoding did not finish before its deadline
};

/// The stable name scripts see: "file-unreadable", "not-a-picture", ...; empty for None.
std::string_view ReasonName(FailureReason reason);

/// The reason in words for people: "no symbol found", ...; empty for None.
std::string_view ReasonText(FailureReason reason);

/// Of two attempts' reasons on one picture, the one that says more about it (the first of equals): a deadline
/// that stopped the search outweighs everything (what the attempts not run would have said is unknown), a symbol
/// refused by its error correction outweighs a decoder that could not finish, which outweighs nothing found;
/// any failure outweighs None.
FailureReason MoreTelling(FailureReason a, FailureReason b);

/// Why an attempt, a picture or a file gave no text, with what the failing part said: one value wherever a
/// failure travels. No reason means success.
struct Failure
{
	FailureReason reason = FailureReason::None;
	std::string detail; ///< what a decoder or reader said about it, if anything

	/// Whether something failed.
	explicit operator bool() const { return reason != FailureReason::None; }
	friend bool operator==(const Failure&, const Failure&) = default;
};

/// Folds the failures of several attempts into the report on the whole: the most telling one (MoreTelling).
class FailureFold
{
public:
	void Consider(const Failure& failure);
	/// What the whole reports: no failure once something was found, however the attempts after it ended.
	Failure Result(bool found) const { return found ? Failure{} : m_failure; }

private:
	Failure m_failure;
};

} // namespace vestrel
