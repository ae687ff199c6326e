#include "FindSymbols.h"

#include "PaintOver.h"
#include "QuarterTurn.h"

#include "decode/StillAttempts.h"
#include "decode/StillDecode.h"

#include <algorithm>
#include <optional>

namespace vestrel::cli {

namespace {

/// The five attempts on one picture; the points come back in that picture's own coordinates.
std::optional<FoundSymbol> FindOnce(const kit::Picture& picture, const SearchOptions& options)
{
	// No observer: nothing is painted, and the result tells the size the points belong to.
	const StillResult result = DecodeStillPicture(picture, options.plugin, options.mode);
	const uint32_t attemptWidth = result.width, attemptHeight = result.height;
	if (!result.outcome.success)
		return std::nullopt;
	FoundSymbol symbol;
	symbol.format = result.outcome.format;
	symbol.text = result.outcome.text;
	symbol.attempt = result.attempt;
	symbol.scale = StillAttemptScale(result.attempt);
	// The exact ratio of the sizes, not the nominal factor: 37 pixels at 0.8 are 29, not 29.6.
	const float sx = attemptWidth ? float(picture.width()) / float(attemptWidth) : 1.0f;
	const float sy = attemptHeight ? float(picture.height()) / float(attemptHeight) : 1.0f;
	for (const MarkedPoint& p : result.outcome.points)
		symbol.points.push_back({p.x * sx, p.y * sy});
	return symbol;
}

std::optional<FoundSymbol> FindFirst(const kit::Picture& picture, const SearchOptions& options)
{
	if (std::optional<FoundSymbol> upright = FindOnce(picture, options); upright || !options.tryRotate)
		return upright;
	const kit::Picture turned = TurnedClockwise(picture);
	std::optional<FoundSymbol> symbol = turned.empty() ? std::nullopt : FindOnce(turned, options);
	if (symbol) {
		symbol->rotation = 90;
		for (MarkedPoint& p : symbol->points)
			p = UnturnedPoint(p, picture.height());
	}
	return symbol;
}

} // namespace

std::vector<FoundSymbol> FindSymbols(const kit::Picture& loaded, const SearchOptions& options)
{
	std::vector<FoundSymbol> found;
	if (!options.all) {
		if (std::optional<FoundSymbol> symbol = FindFirst(loaded, options))
			found.push_back(std::move(*symbol));
		return found;
	}
	kit::Picture work = loaded.Copy();
	std::vector<Area> painted;
	while (found.size() < kMaxSymbols) {
		std::optional<FoundSymbol> symbol = FindFirst(work, options);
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
	return found;
}

} // namespace vestrel::cli
