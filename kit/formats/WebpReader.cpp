// WebP through libwebp's decoder, writing into the picture's rows, flipped to the kit's order. Of an animation the
// first frame is read: its chunk is found by walking the file's chunks, which keeps nothing, rather than by
// libwebp's demuxer, which allocates a record for every chunk and frame of the file before handing out the first.

#include "Canvas.h"
#include "Libwebp.h"
#include "Readers.h"

#include "kit/PixelBuffer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <webp/decode.h>

namespace vestrel::kit::formats {

namespace {

std::string_view StatusText(VP8StatusCode status)
{
	static constexpr std::array<std::string_view, 8> kTexts{
		"no error",  "out of memory", "invalid parameter",  "bitstream error", "unsupported feature",
		"suspended", "aborted",       "the data ends early"};
	const auto index = std::size_t(status);
	return index < kTexts.size() ? kTexts[index] : "unknown error";
}

/// Frees whatever libwebp allocated for the output (nothing when it wrote into our buffer).
struct DecoderConfig
{
	explicit DecoderConfig(const WebpFunctions& functions) : lib(functions) {}
	DecoderConfig(const DecoderConfig&) = delete;
	DecoderConfig& operator=(const DecoderConfig&) = delete;
	~DecoderConfig() { lib.WebPFreeDecBuffer(&config.output); }

	const WebpFunctions& lib;
	WebPDecoderConfig config{};
};

uint32_t Le(std::span<const uint8_t> bytes, std::size_t at, unsigned size)
{
	uint32_t value = 0;
	for (unsigned i = size; i-- > 0;)
		value = value << 8 | bytes[at + i];
	return value;
}

/// An animation's first frame: its image chunks (alpha, then the VP8 or VP8L bitstream, as a still file's decoder
/// reads them without their RIFF header) and its place on the canvas.
struct Frame
{
	std::span<const uint8_t> image;
	uint32_t x = 0;
	uint32_t y = 0;
};

/// The first ANMF chunk's frame, or why there is none.
std::optional<Frame> FirstFrame(std::span<const uint8_t> bytes, std::string& problem)
{
	constexpr std::size_t kChunkHeader = 8, kFrameHeader = 16;
	// The RIFF header has been checked by WebPGetFeatures; its size bounds the chunks.
	const std::size_t end = std::min<uint64_t>(bytes.size(), uint64_t{Le(bytes, 4, 4)} + kChunkHeader);
	for (std::size_t at = 12; at <= end && end - at >= kChunkHeader;) {
		const uint32_t size = Le(bytes, at + 4, 4);
		if (size > end - at - kChunkHeader) {
			problem = "the data ends early";
			return std::nullopt;
		}
		if (std::equal(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + 4), "ANMF")) {
			if (size < kFrameHeader) {
				problem = "a frame chunk too short for its header";
				return std::nullopt;
			}
			const std::size_t payload = at + kChunkHeader;
			return Frame{bytes.subspan(payload + kFrameHeader, size - kFrameHeader), 2 * Le(bytes, payload, 3),
						 2 * Le(bytes, payload + 3, 3)};
		}
		at += kChunkHeader + size + (size & 1);
	}
	problem = "an animation without a frame";
	return std::nullopt;
}

/// Decodes the image chunks `image` of `features` onto the unfilled `canvas` with their top left corner at (x, y), as
/// seen from the top, transparent parts over white, and shows the rest of the canvas white.
LoadedPicture Paint(const WebpFunctions& lib, std::span<const uint8_t> image, const WebPBitstreamFeatures& features,
					uint32_t x, uint32_t y, LoadedPicture canvas, const LoadLimits& limits)
{
	DecoderConfig decoder(lib);
	WebPDecoderConfig& config = decoder.config;
	// What WebPInitDecoderConfig, inline in the header, calls, with libwebp's function taken on demand.
	if (!lib.WebPInitDecoderConfigInternal(&config, WEBP_DECODER_ABI_VERSION))
		return Failed("the WebP library does not match its header");
	const auto width = uint32_t(features.width), height = uint32_t(features.height);
	Picture& picture = canvas.picture;
	if (features.width <= 0 || features.height <= 0 || x > picture.width() || width > picture.width() - x ||
		y > picture.height() || height > picture.height() - y)
		return Damaged("WebP", "the first frame lies outside the picture");
	// The canvas's rows the frame covers, bottom-up as stored: the flipped output starts at the lowest.
	uint8_t* lowest = picture.storedRow(picture.height() - y - height) + std::size_t{x} * 3;

	// Opaque pixels go straight into the rows; others through a premultiplied BGRA buffer, whose pages too are
	// touched only as rows are decoded.
	const bool alpha = features.has_alpha != 0;
	PixelBuffer bgra;
	WebPRGBABuffer& target = config.output.u.RGBA;
	if (alpha) {
		if (LoadedPicture refused = SizeProblem(width, height, 4, limits); refused.error)
			return refused;
		bgra = PixelBuffer(std::size_t{width} * height * 4);
		target.rgba = bgra.data();
		target.stride = int(width * 4);
		target.size = bgra.size();
	} else {
		target.rgba = lowest;
		target.stride = int(picture.stride());
		target.size = picture.stride() * (height - 1) + std::size_t{width} * 3;
	}
	config.output.colorspace = alpha ? MODE_bgrA : MODE_BGR;
	config.output.is_external_memory = 1;
	config.options.flip = 1;
	if (const VP8StatusCode status = lib.WebPDecode(image.data(), image.size(), &config); status != VP8_STATUS_OK)
		return Damaged("WebP", StatusText(status));
	if (alpha) {
		const uint8_t* pixel = bgra.data();
		for (uint32_t row = 0; row < height; ++row) {
			uint8_t* to = lowest + row * picture.stride();
			for (uint32_t column = 0; column < width; ++column, pixel += 4, to += 3)
				for (int c = 0; c < 3; ++c)
					to[c] = PremultipliedOverWhite(pixel[c], pixel[3]);
		}
	}
	WhiteAround(picture, x, y, width, height);
	return canvas;
}

/// What decoding holds beside the picture: the BGRA buffer of a picture with alpha; libwebp's own pixels of a
/// lossless one (4 bytes each) or alpha plane of a lossy one. An animation may hold either kind on its whole canvas.
uint64_t ReaderBytes(const WebPBitstreamFeatures& features, uint32_t width, uint32_t height)
{
	constexpr int kLossy = 1, kLossless = 2;
	const bool animation = features.has_animation != 0;
	const uint64_t perPixel =
		(features.has_alpha || animation ? 4 : 0) + (features.format == kLossless || animation         ? 4
													 : features.format == kLossy && features.has_alpha ? 1
																									   : 0);
	return uint64_t{width} * height * perPixel;
}

} // namespace

LoadedPicture ReadWebP(std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	const OnDemandLibrary<WebpFunctions>& libwebp = Libwebp();
	if (!libwebp.error.empty())
		return Failed("WebP pictures need " + libwebp.error);
	const WebpFunctions& lib = libwebp.functions;
	// WebPGetFeatures, inline in the header, is this call.
	WebPBitstreamFeatures features{};
	if (const VP8StatusCode status =
			lib.WebPGetFeaturesInternal(bytes.data(), bytes.size(), &features, WEBP_DECODER_ABI_VERSION);
		status != VP8_STATUS_OK)
		return Damaged("WebP", StatusText(status));
	// An animation's features are its canvas's; the first frame is painted on it, the rest white.
	const auto width = uint32_t(features.width), height = uint32_t(features.height);
	LoadedPicture canvas = UnfilledPicture(width, height, limits, ReaderBytes(features, width, height));
	if (canvas.error || !features.has_animation)
		return canvas.error ? std::move(canvas) : Paint(lib, bytes, features, 0, 0, std::move(canvas), limits);
	std::string problem;
	const std::optional<Frame> frame = FirstFrame(bytes, problem);
	if (!frame)
		return Damaged("WebP", problem);
	WebPBitstreamFeatures frameFeatures{};
	if (const VP8StatusCode status = lib.WebPGetFeaturesInternal(frame->image.data(), frame->image.size(),
																 &frameFeatures, WEBP_DECODER_ABI_VERSION);
		status != VP8_STATUS_OK)
		return Damaged("WebP", StatusText(status));
	return Paint(lib, frame->image, frameFeatures, frame->x, frame->y, std::move(canvas), limits);
}

} // namespace vestrel::kit::formats
