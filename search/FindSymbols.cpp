#include "FindSymbols.h"

#include "PaintOver.h"
#include "QuarterTurn.h"
#include "Sequences.h"

#include "decode/StillAttempts.h"
#include "decode/StillDecode.h"

#include <algorithm>
#include <optional>

namespace vestrel {

namespace {

/// Where the attempts of one search stand: the pass and turn they belong to, and what they said.
struct Trace
{
	SearchResult& result;
	FailureFold& failures;
	int pass = 0;
	int rotation = 0;

	void Add(const StillResult& still)
	{
		for (std::size_t i = 0; i < still.attempts.size(); ++i)
			result.attempts.push_back({pass, rotation, int(i), still.attempts[i]});
		failures.Consider(still.failure);
	}
};

/// Which attempts a search runs: the five and then the thorough stage, or one of them.
enum class Stages { Both, Five, Thorough };

/// The five attempts on one picture, handed over so that it goes as early as the attempts allow; the points
/// come back in that picture's own coordinates.
std::optional<FoundSymbol> FindOnce(kit::Picture picture, const SearchOptions& options, Trace& trace,
									Stages stages = Stages::Both)
{
	DecodeOptions decode = options.decode;
	if (stages == Stages::Five)
		decode.choices.thorough = false;
	StillResult result = stages == Stages::Thorough ? DecodeThoroughPicture(std::move(picture), decode)
													: DecodeStillPicture(std::move(picture), decode);
	trace.Add(result);
	if (!result.outcome.success())
		return std::nullopt;
	FoundSymbol symbol;
	symbol.format = result.outcome.format;
	// The command line writes all the content: the window's text would stop at a zero byte.
	symbol.text = result.outcome.wholeText;
	symbol.bytes = result.outcome.bytes;
	symbol.attempt = result.attempt;
	symbol.name = result.name;
	symbol.scale = result.scale;
	symbol.addOn = result.outcome.addOn;
	symbol.part = result.outcome.part;
	symbol.points = std::move(result.points);
	return symbol;
}

std::optional<FoundSymbol> FindFirst(kit::Picture picture, const SearchOptions& options, Trace trace)
{
	if (!options.tryRotate)
		return FindOnce(std::move(picture), options, trace);
	// The five attempts upright, then turned, as the design reads; the thorough stage only after both.
	if (std::optional<FoundSymbol> upright = FindOnce(picture.Copy(), options, trace, Stages::Five))
		return upright;
	if (options.decode.deadline.Passed())
		return std::nullopt; // the upright attempts said so already; turning the picture would be for nothing
	const uint32_t height = picture.height();
	kit::Picture turned = TurnedClockwise(picture);
	const bool thorough = options.decode.choices.thorough && !options.decode.plugin;
	if (!thorough)
		picture = kit::Picture(); // only the turned picture is searched from here on
	trace.rotation = 90;
	std::optional<FoundSymbol> symbol =
		turned.empty() ? std::nullopt : FindOnce(std::move(turned), options, trace, Stages::Five);
	if (symbol) {
		symbol->rotation = 90;
		for (MarkedPoint& p : symbol->points)
			p = UnturnedPoint(p, height);
		return symbol;
	}
	if (!thorough)
		return std::nullopt;
	trace.rotation = 0;
	return FindOnce(std::move(picture), options, trace, Stages::Thorough);
}

/// With --all: search, paint over what was found, search again.
void FindAll(kit::Picture work, const SearchOptions& options, SearchResult& result, FailureFold& failures)
{
	std::vector<FoundSymbol>& found = result.symbols;
	std::vector<Area> painted;
	while (found.size() < kMaxSymbols) {
		std::optional<FoundSymbol> symbol = FindFirst(work.Copy(), options, Trace{result, failures, int(found.size())});
		if (!symbol)
			break;
		// Found again where it was painted over: the paint cannot hide it, and it is reported already.
		const bool again = std::any_of(painted.begin(), painted.end(), [&](const Area& area) {
			return !symbol->points.empty() && std::all_of(symbol->points.begin(), symbol->points.end(),
														  [&](MarkedPoint p) { return area.Contains(p); });
		});
		if (again)
			break;
		found.push_back(std::move(*symbol));
		// Without points (the plug-in reports none) there is nothing to paint over.
		if (found.back().points.empty())
			break;
		painted.push_back(SymbolArea(work, found.back().points));
		PaintOver(work, painted.back());
	}
}

} // namespace

SearchResult FindSymbols(kit::Picture&& loaded, const SearchOptions& options)
{
	SearchResult result;
	std::vector<FoundSymbol>& found = result.symbols;
	FailureFold failures;
	if (!options.all) {
		if (std::optional<FoundSymbol> symbol = FindFirst(std::move(loaded), options, Trace{result, failures}))
			found.push_back(std::move(*symbol));
	} else {
		FindAll(std::move(loaded), options, result, failures);
		JoinSequences(found);
	}
	// The search ends when nothing more is found; what counts is that something was, unless the deadline ended it.
	const Failure worst = failures.Result(false);
	result.failure = worst.reason == FailureReason::Timeout ? worst : failures.Result(!found.empty());
	return result;
}

} // namespace vestrel
