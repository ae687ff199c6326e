#include "Sequences.h"

#include <algorithm>

namespace vestrel {

namespace {

/// Parts of one sequence share symbology and id; a count two parts both state must agree. A PDF417 segment
/// may leave the count to the last segment.
bool SameSequence(const FoundSymbol& a, const FoundSymbol& b)
{
	return b.part.index >= 0 && a.format == b.format && a.part.id == b.part.id &&
		   (a.part.count == 0 || b.part.count == 0 || a.part.count == b.part.count);
}

/// The count the parts of `first`'s sequence state; 0 when none does, or when two disagree.
int StatedCount(const std::vector<FoundSymbol>& symbols, std::size_t first)
{
	int count = 0;
	for (const FoundSymbol& symbol : symbols) {
		if (!SameSequence(symbols[first], symbol) || symbol.part.count == 0)
			continue;
		if (count != 0 && count != symbol.part.count)
			return 0;
		count = symbol.part.count;
	}
	return count;
}

/// The members of a's sequence in index order when every part is there exactly once; empty otherwise.
std::vector<std::size_t> CompleteSequence(const std::vector<FoundSymbol>& symbols, std::size_t first)
{
	const FoundSymbol& head = symbols[first];
	const int count = StatedCount(symbols, first);
	if (count <= 0)
		return {};
	std::vector<std::size_t> byIndex(std::size_t(count), symbols.size());
	for (std::size_t i = 0; i < symbols.size(); ++i) {
		if (!SameSequence(head, symbols[i]))
			continue;
		const int index = symbols[i].part.index;
		if (index >= count || byIndex[std::size_t(index)] != symbols.size())
			return {}; // out of range or twice: not a sequence to trust
		byIndex[std::size_t(index)] = i;
	}
	if (std::find(byIndex.begin(), byIndex.end(), symbols.size()) != byIndex.end())
		return {};
	return byIndex;
}

} // namespace

void JoinSequences(std::vector<FoundSymbol>& symbols)
{
	for (std::size_t first = 0; first < symbols.size(); ++first) {
		if (symbols[first].part.index < 0 || !symbols[first].parts.empty())
			continue;
		const std::vector<std::size_t> members = CompleteSequence(symbols, first);
		if (members.empty())
			continue;
		FoundSymbol joined = symbols[first];
		joined.part.count = int(members.size());
		joined.text.clear();
		joined.bytes.clear();
		joined.points.clear();
		for (const std::size_t i : members) {
			joined.text += symbols[i].text;
			joined.bytes += symbols[i].bytes;
			joined.points.insert(joined.points.end(), symbols[i].points.begin(), symbols[i].points.end());
			joined.parts.push_back(symbols[i].part.index + 1);
		}
		std::vector<FoundSymbol> kept;
		for (std::size_t i = 0; i < symbols.size(); ++i) {
			if (i == first)
				kept.push_back(std::move(joined));
			else if (std::find(members.begin(), members.end(), i) == members.end())
				kept.push_back(std::move(symbols[i]));
		}
		symbols = std::move(kept);
	}
}

std::string PartLabel(const FoundSymbol& symbol)
{
	if (symbol.part.index < 0 || !symbol.parts.empty())
		return {};
	return "part " + std::to_string(symbol.part.index + 1) + " of " +
		   (symbol.part.count > 0 ? std::to_string(symbol.part.count) : std::string("?"));
}

} // namespace vestrel
