#include "DecodePicture.h"

#include "Luminance.h"
#include "Pdf417Stage.h"
#include "RGBLuminanceSource.h"
#include "ReaderStage.h"
#include "TextConversion.h"

#include "pdf417/Pdf417Reader.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>

namespace vestrel {

namespace {

void Fail(DecodeOutcome& outcome, FailureReason reason, std::string detail = {})
{
	outcome.failure = {reason, std::move(detail)};
	outcome.bytes.clear();
	outcome.text.clear();
	outcome.format.clear();
	outcome.addOn.clear();
	outcome.part = {};
}

void DecodeWithPlugin(GrayImage grey, DoDecodeFn plugin, TextMode mode, DecodeOutcome& outcome)
{
	// The plug-in gets a copy of its own: its argument is not const, and the caller's grey image may serve
	// the next attempt.
	const std::size_t size = std::size_t{grey.width} * grey.height;
	std::vector<uint8_t> copy(grey.data, grey.data + (grey.data ? size : 0));
	// An empty picture still gets a valid pointer, never null.
	uint8_t none = 0;
	unsigned int length = 0;
	const unsigned char* result = plugin(copy.empty() ? &none : copy.data(), grey.width, grey.height, length);
	if (!result)
		return Fail(outcome, FailureReason::PluginFailed);
	// The plug-in's length counts its bytes, zeros included; the window's text ends at the first zero.
	outcome.failure = {};
	outcome.bytes.assign(reinterpret_cast<const char*>(result), length);
	outcome.text = DecodedBytesToWholeText(outcome.bytes, mode);
}

void DecodeBuiltIn(GrayImage grey, TextMode mode, DecodeSettings settings, const ReaderChoices& choices,
				   DecodeBuffers& buffers, DecodeOutcome& outcome)
{
	const RGBLuminanceSource source(grey);
	Pdf417Reading pdf417;
	if (choices.formats.testFlag(ZXing::BarcodeFormat::PDF417))
		pdf417 = RunPdf417Stage(source, buffers, outcome.points);
	if (!pdf417.contrast)
		return Fail(outcome, FailureReason::NoSymbol, "too little contrast");
	if (TakePdf417Reading(pdf417, mode, outcome))
		return;
	const Failure refused = outcome.failure;
	buffers.ReleaseLargeImage();
	const std::optional<ReaderSymbol> symbol =
		RunReaderStage(source, settings, outcome.points, choices, buffers.TakePictureRelease());
	if (!symbol)
		return Fail(outcome, refused ? refused.reason : FailureReason::NoSymbol, refused.detail);
	TakeReaderSymbol(*symbol, mode, outcome);
}

} // namespace

DecodeOutcome DecodeGray(GrayImage grey, const DecodeOptions& options, DecodeBuffers* buffers)
{
	DecodeOutcome outcome;
	// An error inside a decoder fails the attempt like any other failure; the points found stay.
	try {
		DecodeBuffers own;
		if (options.plugin)
			DecodeWithPlugin(grey, options.plugin, options.mode, outcome);
		else
			DecodeBuiltIn(grey, options.mode, options.settings, options.choices, buffers ? *buffers : own, outcome);
	} catch (const std::bad_alloc&) {
		Fail(outcome, FailureReason::ReaderError, "not enough memory");
	} catch (const std::exception& error) {
		Fail(outcome, FailureReason::ReaderError, error.what());
	} catch (...) {
		Fail(outcome, FailureReason::ReaderError, "unknown error");
	}
	return outcome;
}

DecodeOutcome DecodePicture(kit::Picture& picture, const DecodeOptions& options)
{
	std::vector<uint8_t> grey;
	try {
		grey = BuildGrayBuffer(picture);
	} catch (...) {
		DecodeOutcome outcome;
		outcome.failure = {FailureReason::ReaderError, "not enough memory"};
		return outcome;
	}
	DecodeOutcome outcome = DecodeGray({grey.data(), picture.width(), picture.height()}, options);
	for (const MarkedPoint& point : outcome.points)
		MarkPoint(picture, point.x, point.y);
	return outcome;
}

} // namespace vestrel
