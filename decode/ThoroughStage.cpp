#include "ThoroughStage.h"

#include "GrayFilters.h"
#include "GrayScale.h"
#include "LinearChecks.h"
#include "LinearCorroboration.h"
#include "Pdf417Stage.h"
#include "ReaderStage.h"

#include <exception>
#include <new>
#include <optional>
#include <string>

namespace vestrel {

namespace {

// Below this many pixels a symbol's modules are often only a pixel or two wide: doubling gives the local average
// room. Above kThoroughHalvingPixels the local-average reading at the loaded size costs too much (bench/decode's
// thorough_bench, 12 MP photograph without a code: 346 ms each for the upright and the inverted reading, 18 ms
// at half the size), and the design's x1 and x2 attempts have already looked for small symbols there; halving
// also averages a photograph's noise away.
constexpr uint64_t kSmallPixels = 640ull * 480;

ZXing::DecodeHints LocalHints(const ReaderChoices& choices)
{
	return ReaderHints(DecodeSettings::Still, choices)
		.setBinarizer(ZXing::Binarizer::LocalAverage)
		.setTryRotate(true)
		.setTryHarder(true);
}

void ReadLocal(GrayImage grey, TextMode mode, const ReaderChoices& choices, DecodeOutcome& outcome)
{
	const ZXing::ImageView view(grey.data, int(grey.width), int(grey.height), ZXing::ImageFormat::Lum);
	if (const std::optional<ReaderSymbol> symbol = ReadOneSymbol(view, LocalHints(choices), outcome.points))
		TakeReaderSymbol(*symbol, mode, outcome);
}

void ReadPdf417Local(GrayImage grey, TextMode mode, DecodeBuffers& buffers, DecodeOutcome& outcome)
{
	Pdf417Reading reading = RunPdf417StageLocal(grey, buffers, outcome.points);
	TakePdf417Reading(reading, mode, outcome);
}

DecodeOutcome Read(const ThoroughAttempt& attempt, GrayImage grey, const DecodeOptions& options, DecodeBuffers& buffers)
{
	DecodeOutcome outcome;
	switch (attempt.reading) {
	case ThoroughReading::Chain:
		return DecodeGray(grey, {nullptr, options.mode, DecodeSettings::Still, options.choices}, &buffers);
	case ThoroughReading::Pdf417Local:
		if (options.choices.formats.testFlag(ZXing::BarcodeFormat::PDF417))
			ReadPdf417Local(grey, options.mode, buffers, outcome);
		break;
	case ThoroughReading::Local:
		ReadLocal(grey, options.mode, options.choices, outcome);
		break;
	}
	return outcome;
}

/// The loaded picture at `scale` (a power of two), altered by `filter`; `made` keeps the pixels it needs.
GrayImage AttemptPicture(GrayImage loaded, double scale, ThoroughFilter filter, std::vector<uint8_t>& made)
{
	GrayImage grey = loaded;
	for (; scale > 1 && grey.width && grey.height; scale /= 2) {
		made = DoubledGray(grey);
		grey = {made.data(), grey.width * 2, grey.height * 2};
	}
	for (; scale < 1 && grey.width && grey.height; scale *= 2) {
		made = HalvedGray(grey);
		grey = {made.data(), grey.width / 2, grey.height / 2};
	}
	if (grey.width == 0 || grey.height == 0)
		return {nullptr, grey.width, grey.height};
	switch (filter) {
	case ThoroughFilter::None:
		return grey;
	case ThoroughFilter::Inverted:
		made = InvertedGray(grey);
		break;
	case ThoroughFilter::Flattened:
		made = FlattenedGray(grey);
		break;
	case ThoroughFilter::Sharpened:
		made = SharpenedGray(grey);
		break;
	}
	grey.data = made.data();
	return grey;
}

// A chance 1-D reading through a filter hangs on where the picture's pixels fall on the bars: the filter's box,
// the JPEG blocks and the blur are so many pixels wide, and a misreading they make is often the same on every line
// of the symbol, so no count of agreeing lines tells it from a true one. At twice the scale the same filter meets
// the bars at another grain, and a check digit that fits by chance twice is rare; ITF has none, so there the second
// reading must also hold on lines apart. On 16,000 seeded hard pictures (bench/wrong_text.sh) this took the thorough
// stage's 1-D texts from 1,198 right and 21 wrong to 970 right and none (later attempts reading some it refused).
// Half the scale confirmed fewer and let a wrong one through; asking every symbology for lines apart at twice the
// scale lost heavily blurred EAN-8 and UPC-E.
bool ReadAtTwiceTheScale(const ThoroughAttempt& attempt, GrayImage loaded, const DecodeOutcome& outcome,
						 const DecodeOptions& options, DecodeBuffers& buffers)
{
	std::vector<uint8_t> made;
	const double scale = attempt.scale * 2;
	const GrayImage grey = AttemptPicture(loaded, scale, attempt.filter, made);
	if (!grey.data)
		return false;
	const DecodeOutcome again = Read(attempt, grey, options, buffers);
	if (!IsLinearReading(again) || again.format != outcome.format || again.bytes != outcome.bytes)
		return false;
	return again.format != "ITF" || LinearReadingCorroborated(grey, scale, again, options.choices);
}

} // namespace

std::vector<ThoroughAttempt> ThoroughAttempts(uint32_t width, uint32_t height)
{
	using enum ThoroughFilter;
	const uint64_t pixels = uint64_t{width} * height;
	if (pixels > kThoroughHalvingPixels)
		return {
			{"thorough:pdf417-local", 1, None, ThoroughReading::Pdf417Local},
			{"thorough:inverted", 1, Inverted, ThoroughReading::Chain},
			{"thorough:local-x0.5", 0.5, None, ThoroughReading::Local},
			{"thorough:inverted-local", 0.5, Inverted, ThoroughReading::Local},
			{"thorough:flattened", 0.5, Flattened, ThoroughReading::Local},
			{"thorough:sharpened", 0.5, Sharpened, ThoroughReading::Local},
		};
	std::vector<ThoroughAttempt> attempts{
		{"thorough:pdf417-local", 1, None, ThoroughReading::Pdf417Local},
		{"thorough:inverted", 1, Inverted, ThoroughReading::Chain},
		{"thorough:local", 1, None, ThoroughReading::Local},
	};
	if (pixels <= kSmallPixels)
		attempts.push_back({"thorough:local-x2", 2, None, ThoroughReading::Local});
	attempts.push_back({"thorough:inverted-local", 1, Inverted, ThoroughReading::Local});
	// Last: they cost a pass of box sums each, and the local average reads most shaded symbols already.
	attempts.push_back({"thorough:flattened", 1, Flattened, ThoroughReading::Local});
	attempts.push_back({"thorough:sharpened", 1, Sharpened, ThoroughReading::Local});
	return attempts;
}

ImageSampling ThoroughSampling(double scale)
{
	// As AttemptPicture makes the image: DoubledGray puts source pixel i at 2i, HalvedGray averages 2i and 2i + 1.
	ImageSampling sampling;
	for (; scale > 1; scale /= 2)
		sampling = Composed(sampling, {{0.5, 0}, {0.5, 0}});
	for (; scale < 1; scale *= 2)
		sampling = Composed(sampling, {{2, 0.5}, {2, 0.5}});
	return sampling;
}

DecodeOutcome RunThoroughAttempt(const ThoroughAttempt& attempt, GrayImage loaded, const DecodeOptions& options,
								 DecodeBuffers& buffers, GrayImage& size, std::vector<MarkedPoint>* imagePoints)
{
	DecodeOutcome outcome;
	try {
		std::vector<uint8_t> made;
		const GrayImage grey = AttemptPicture(loaded, attempt.scale, attempt.filter, made);
		size = {nullptr, grey.width, grey.height};
		// A row or column halved to nothing leaves no picture: nothing is found, and no reader sees a null image.
		if (grey.width == 0 || grey.height == 0)
			return outcome;
		outcome = Read(attempt, grey, options, buffers);
		// Only a success pays for this, and only a 1-D one: the 2-D symbologies correct their own errors.
		if (IsLinearReading(outcome)) {
			if (!LinearReadingCorroborated(grey, attempt.scale, outcome, options.choices))
				RefuseLinearReading(outcome, " read on neighbouring scan lines only");
			else if (!ReadAtTwiceTheScale(attempt, loaded, outcome, options, buffers))
				RefuseLinearReading(outcome, " read at one scale only");
			else if (const std::string why = ItfRefusal(grey, outcome); !why.empty())
				RefuseLinearReading(outcome, why);
		}
		if (imagePoints)
			*imagePoints = outcome.points;
		// Back to the loaded picture's pixels, as the five attempts map theirs.
		for (MarkedPoint& point : outcome.points)
			point = Rescaled(point, grey.width, grey.height, loaded.width, loaded.height);
	} catch (const std::bad_alloc&) {
		outcome = {};
		outcome.failure = {FailureReason::ReaderError, "not enough memory"};
	} catch (const std::exception& error) {
		outcome = {};
		outcome.failure = {FailureReason::ReaderError, error.what()};
	}
	return outcome;
}

} // namespace vestrel
