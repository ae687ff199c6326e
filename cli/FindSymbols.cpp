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
std::optional<FoundSymbol> FindOnce(const kit::Picture& picture, const SearchOptions& options,
									kit::Picture* handOver = nullptr)
{
	const uint32_t width = picture.width(), height = picture.height();
	// No observer: nothing is painted, and the result tells the size the points belong to. A picture handed
	// over is let go during the attempts, as soon as they need only grey images.
	const StillResult result = handOver ? DecodeStillPicture(std::move(*handOver), options.plugin, options.mode)
										: DecodeStillPicture(picture, options.plugin, options.mode);
	const uint32_t attemptWidth = result.width, attemptHeight = result.height;
	if (!result.outcome.success)
		return std::nullopt;
	FoundSymbol symbol;
	symbol.format = result.outcome.format;
	symbol.text = result.outcome.text;
	symbol.attempt = result.attempt;
	symbol.scale = StillAttemptScale(result.attempt);
	// The exact ratio of the sizes, not the nominal factor: 37 pixels at 0.8 are 29, not 29.6.
	const float sx = attemptWidth ? float(width) / float(attemptWidth) : 1.0f;
	const float sy = attemptHeight ? float(height) / float(attemptHeight) : 1.0f;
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

std::vector<FoundSymbol> FindSymbols(kit::Picture&& loaded, const SearchOptions& options)
{
	std::vector<FoundSymbol> found;
	// Nothing needs the picture after one pass: it goes as early as the attempts allow.
	if (!options.all && !options.tryRotate) {
		if (std::optional<FoundSymbol> symbol = FindOnce(loaded, options, &loaded))
			found.push_back(std::move(*symbol));
		return found;
	}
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
