#include "FindSymbols.h"

#include "PaintOver.h"
#include "QuarterTurn.h"
#include "Sequences.h"
#include "SymbolPosition.h"

#include "decode/StillAttempts.h"
#include "decode/StillDecode.h"

#include <algorithm>
#include <new>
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
		for (const AttemptReport& report : still.attempts)
			result.attempts.push_back({pass, rotation, report});
		failures.Consider(still.failure);
	}
};

/// The symbol the stages run found, with its points in their picture's own coordinates; nothing if none.
std::optional<FoundSymbol> Found(StillStages&& stages, Trace& trace)
{
	StillResult result = std::move(stages).Result();
	trace.Add(result);
	if (!result.outcome.success())
		return std::nullopt;
	std::vector<MarkedPoint> points = PointsInLoaded(result);
	try {
		GrowToWholeSymbol(points, result.outcome.format, stages.LoadedGray());
	} catch (const std::bad_alloc&) {
		// Without room for the grey image the points stay where the reader put them.
	}
	FoundSymbol symbol;
	symbol.format = result.outcome.format;
	symbol.text = result.outcome.text;
	symbol.bytes = result.outcome.bytes;
	symbol.attempt = result.attempt;
	symbol.name = result.name;
	symbol.scale = result.scale;
	symbol.addOn = result.outcome.addOn;
	symbol.part = result.outcome.part;
	symbol.points = std::move(points);
	return symbol;
}

/// The five attempts on one picture, handed over so that it goes as early as the attempts allow.
std::optional<FoundSymbol> FindInFive(kit::Picture picture, const SearchOptions& options, Trace& trace)
{
	StillStages stages(std::move(picture), options.decode, options.observer);
	stages.RunStillAttempts();
	return Found(std::move(stages), trace);
}

std::optional<FoundSymbol> FindFirst(kit::Picture picture, const SearchOptions& options, Trace trace)
{
	if (!options.tryRotate) {
		StillStages stages(std::move(picture), options.decode, options.observer);
		if (!stages.RunStillAttempts())
			stages.RunThoroughStage();
		return Found(std::move(stages), trace);
	}
	// The five attempts upright, then turned, as the design reads; the thorough stage only after both.
	if (std::optional<FoundSymbol> upright = FindInFive(picture.Copy(), options, trace))
		return upright;
	if (options.decode.deadline.Passed())
		return std::nullopt; // the upright attempts said so already; turning the picture would be for nothing
	const uint32_t height = picture.height();
	kit::Picture turned = TurnedClockwise(picture);
	const bool thorough = ThoroughWanted(options.decode);
	if (!thorough)
		picture = kit::Picture(); // only the turned picture is searched from here on
	trace.rotation = 90;
	std::optional<FoundSymbol> symbol = turned.empty() ? std::nullopt : FindInFive(std::move(turned), options, trace);
	if (symbol) {
		symbol->rotation = 90;
		for (MarkedPoint& p : symbol->points)
			p = UnturnedPoint(p, height, PointsOnPixelEdges(symbol->format));
		return symbol;
	}
	if (!thorough)
		return std::nullopt;
	trace.rotation = 0;
	StillStages stages(std::move(picture), options.decode, options.observer);
	stages.RunThoroughStage();
	return Found(std::move(stages), trace);
}

/// With --all: search, paint over what was found, search again.
void FindAll(kit::Picture work, const SearchOptions& options, SearchResult& result, FailureFold& failures)
{
	std::vector<FoundSymbol>& found = result.symbols;
	std::vector<Area> painted;
	while (found.size() < options.maxSymbols) {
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
