#include "FindSymbols.h"

#include "PaintOver.h"
#include "QuarterTurn.h"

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
	int pass = 0;
	int rotation = 0;

	void Add(const StillResult& still)
	{
		for (std::size_t i = 0; i < still.attempts.size(); ++i)
			result.attempts.push_back({pass, rotation, int(i), still.attempts[i]});
		if (MoreTelling(result.reason, still.reason) != result.reason) {
			result.reason = still.reason;
			result.detail = still.detail;
		}
	}
};

/// The five attempts on one picture; the points come back in that picture's own coordinates.
std::optional<FoundSymbol> FindOnce(const kit::Picture& picture, const SearchOptions& options, Trace& trace,
									kit::Picture* handOver = nullptr)
{
	const uint32_t width = picture.width(), height = picture.height();
	// No observer: nothing is painted, and the result tells the size the points belong to. A picture handed
	// over is let go during the attempts, as soon as they need only grey images.
	const StillResult result = handOver ? DecodeStillPicture(std::move(*handOver), options.plugin, options.mode)
										: DecodeStillPicture(picture, options.plugin, options.mode);
	const uint32_t attemptWidth = result.width, attemptHeight = result.height;
	trace.Add(result);
	if (!result.outcome.success)
		return std::nullopt;
	FoundSymbol symbol;
	symbol.format = result.outcome.format;
	// The command line writes all the content: the window's text would stop at a zero byte.
	symbol.text = result.outcome.wholeText;
	symbol.bytes = result.outcome.bytes;
	symbol.attempt = result.attempt;
	symbol.scale = StillAttemptScale(result.attempt);
	// The exact ratio of the sizes, not the nominal factor: 37 pixels at 0.8 are 29, not 29.6.
	const float sx = attemptWidth ? float(width) / float(attemptWidth) : 1.0f;
	const float sy = attemptHeight ? float(height) / float(attemptHeight) : 1.0f;
	for (const MarkedPoint& p : result.outcome.points)
		symbol.points.push_back({p.x * sx, p.y * sy});
	return symbol;
}

std::optional<FoundSymbol> FindFirst(const kit::Picture& picture, const SearchOptions& options, Trace trace)
{
	if (std::optional<FoundSymbol> upright = FindOnce(picture, options, trace); upright || !options.tryRotate)
		return upright;
	const kit::Picture turned = TurnedClockwise(picture);
	trace.rotation = 90;
	std::optional<FoundSymbol> symbol = turned.empty() ? std::nullopt : FindOnce(turned, options, trace);
	if (symbol) {
		symbol->rotation = 90;
		for (MarkedPoint& p : symbol->points)
			p = UnturnedPoint(p, picture.height());
	}
	return symbol;
}

/// With --all: search, paint over what was found, search again.
void FindAll(kit::Picture work, const SearchOptions& options, SearchResult& result)
{
	std::vector<FoundSymbol>& found = result.symbols;
	std::vector<Area> painted;
	while (found.size() < kMaxSymbols) {
		std::optional<FoundSymbol> symbol = FindFirst(work, options, Trace{result, int(found.size())});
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
	// Nothing needs the picture after one pass: it goes as early as the attempts allow.
	if (!options.all && !options.tryRotate) {
		Trace trace{result};
		if (std::optional<FoundSymbol> symbol = FindOnce(loaded, options, trace, &loaded))
			found.push_back(std::move(*symbol));
	} else if (!options.all) {
		if (std::optional<FoundSymbol> symbol = FindFirst(loaded, options, Trace{result}))
			found.push_back(std::move(*symbol));
	} else {
		FindAll(loaded.Copy(), options, result);
	}
	if (!found.empty()) {
		// The search ends when nothing more is found; what counts is that something was.
		result.reason = FailureReason::None;
		result.detail.clear();
	}
	return result;
}

} // namespace vestrel
