// WebP through libwebp's decoder, writing straight into the picture's rows, flipped to the kit's order.

#include "Canvas.h"
#include "Readers.h"

#include <array>
#include <vector>
#include <webp/decode.h>

namespace kit::formats {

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
	WebPDecoderConfig config{};
	DecoderConfig() = default;
	DecoderConfig(const DecoderConfig&) = delete;
	DecoderConfig& operator=(const DecoderConfig&) = delete;
	~DecoderConfig() { WebPFreeDecBuffer(&config.output); }
};

} // namespace

LoadedPicture ReadWebP(std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	DecoderConfig decoder;
	WebPDecoderConfig& config = decoder.config;
	if (!WebPInitDecoderConfig(&config))
		return Failed("the WebP library does not match its header");
	if (const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &config.input);
		status != VP8_STATUS_OK)
		return Damaged("WebP", StatusText(status));
	if (config.input.has_animation)
		return Unsupported("WebP", "animations are not read");
	const auto width = uint32_t(config.input.width), height = uint32_t(config.input.height);
	LoadedPicture result = BlankPicture(width, height, false, limits);
	if (result.error)
		return result;

	// Opaque pictures go straight into the rows; others through a premultiplied BGRA buffer.
	const bool alpha = config.input.has_alpha != 0;
	std::vector<uint8_t> bgra;
	WebPRGBABuffer& target = config.output.u.RGBA;
	if (alpha) {
		if (LoadedPicture refused = SizeProblem(width, height, 4, limits); refused.error)
			return refused;
		bgra.resize(std::size_t{width} * height * 4);
		target.rgba = bgra.data();
		target.stride = int(width * 4);
		target.size = bgra.size();
	} else {
		target.rgba = result.picture.bits();
		target.stride = int(result.picture.stride());
		target.size = result.picture.stride() * height;
	}
	config.output.colorspace = alpha ? MODE_bgrA : MODE_BGR;
	config.output.is_external_memory = 1;
	config.options.flip = 1;
	if (const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config); status != VP8_STATUS_OK)
		return Damaged("WebP", StatusText(status));
	if (alpha) {
		const uint8_t* pixel = bgra.data();
		for (uint32_t y = 0; y < height; ++y) {
			uint8_t* row = result.picture.storedRow(y);
			for (uint32_t x = 0; x < width; ++x, pixel += 4, row += 3)
				for (int c = 0; c < 3; ++c)
					row[c] = PremultipliedOverWhite(pixel[c], pixel[3]);
		}
	}
	return result;
}

} // namespace kit::formats
