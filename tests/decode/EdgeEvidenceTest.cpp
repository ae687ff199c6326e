// The rule that spares the thorough stage a picture of shading and noise: it must never hold back a picture with a
// symbol in it, however faint, small, isotropic or large the picture, and it must spare the photo-like scenes
// bench/compare.sh times.

#include "decode/EdgeEvidence.h"
#include "decode/Luminance.h"
#include "decode/StillDecode.h"


#include "kit/BmpReader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

/// bench/compare.sh's scene: a smooth fractal plasma enlarged, with sensor noise.
std::vector<std::string> Scene(int width, int height, int seed)
{
	const std::string s = std::to_string(seed);
	return {"-seed",
			s,
			"-size",
			std::to_string(width / 8) + "x" + std::to_string(height / 8),
			"plasma:fractal",
			"-blur",
			"0x1",
			"-resize",
			std::to_string(width) + "x" + std::to_string(height) + "!",
			"-seed",
			s,
			"-attenuate",
			"0.4",
			"+noise",
			"Gaussian"};
}

struct Case
{
	const char* name;
	std::vector<std::string> picture; ///< ImageMagick arguments; SYMBOL stands for the zint symbol
	std::vector<std::string> zint;    ///< empty: no symbol
	bool edges;
};

std::vector<std::string> With(std::vector<std::string> scene, std::vector<std::string> more)
{
	scene.insert(scene.end(), more.begin(), more.end());
	return scene;
}

const std::vector<std::string> kFaint{"(", "SYMBOL", "-fill", "gray(45%)", "-opaque", "black", "-fill", "gray(55%)",
									  "-opaque", "white", ")", "-gravity", "center", "-compose", "Multiply",
									  "-composite"};

const std::vector<Case> kCases{
	{"noise scene 640 x 480", Scene(640, 480, 7), {}, false},
	{"noise scene 1152 x 864", Scene(1152, 864, 11), {}, false},
	{"noise scene of 2.4 MP, judged at half the size", Scene(2000, 1200, 12), {}, false},
	{"flat grey", {"-size", "640x480", "xc:gray50"}, {}, false},
	{"faint Code 128 on the scene", With(Scene(640, 480, 7), kFaint), {"-b", "CODE128", "-d", "faint"}, true},
	{"faint small QR Code on the scene (isotropic, no long edge)",
	 With(Scene(640, 480, 7), kFaint),
	 {"-b", "QRCODE", "--scale=1", "-d", "tiny"},
	 true},
	{"faint QR Code on the 2.4 MP scene",
	 With(Scene(2000, 1200, 12), kFaint),
	 {"-b", "QRCODE", "--scale=3", "-d", "large picture"},
	 true},
	{"QR Code filling a small picture",
	 {"SYMBOL", "-blur", "0x0.7"},
	 {"-b", "QRCODE", "--scale=1", "-d", "Small QR"},
	 true},
	{"strong noise: texture, not sensor noise",
	 {"-size", "640x480", "xc:gray50", "-attenuate", "3", "+noise", "Gaussian"},
	 {},
	 true},
};

std::filesystem::path Make(const Case& c)
{
	const std::string symbol = c.zint.empty() ? "" : Zint(c.zint, TempPath(".png")).string();
	std::vector<std::string> args;
	for (const std::string& arg : c.picture)
		args.push_back(arg == "SYMBOL" ? symbol : arg);
	const auto file = TempPath(".bmp");
	Convert(With(args, {"-type", "TrueColor", "BMP3:" + file.string()}));
	return file;
}

TEST(EdgeEvidence, SparesOnlyShadingAndNoise)
{
	for (const Case& c : kCases) {
		SCOPED_TRACE(c.name);
		const vestrel::kit::Picture picture = vestrel::kit::LoadBmp(Make(c));
		ASSERT_FALSE(picture.empty());
		const std::vector<uint8_t> grey = vestrel::BuildGrayBuffer(picture);
		EXPECT_EQ(vestrel::ShowsEdges({grey.data(), picture.width(), picture.height()}), c.edges);
	}
}

// The still procedure asks before its thorough stage: on the scene it stops after the five attempts, and a symbol
// only the thorough stage reads is still read on the same scene.
TEST(EdgeEvidence, TheThoroughStageRunsOnlyWhereThereAreEdges)
{
	vestrel::DecodeOptions options;
	options.choices.thorough = true;
	const vestrel::StillResult plain = vestrel::DecodeStillFile(Make(kCases[0]), options);
	EXPECT_FALSE(plain.outcome.success());
	EXPECT_EQ(plain.attempts.size(), std::size_t(vestrel::kStillAttempts));

	const Case inverted{"light-on-dark QR Code on the scene",
						With(Scene(640, 480, 7), {"(", "SYMBOL", "-negate", ")", "-gravity", "center", "-composite"}),
						{"-b", "QRCODE", "--scale=4", "-d", "Inverted on a scene"},
						true};
	const vestrel::StillResult read = vestrel::DecodeStillFile(Make(inverted), options);
	ASSERT_TRUE(read.outcome.success());
	EXPECT_GE(read.attempt, vestrel::kStillAttempts);
	EXPECT_EQ(read.outcome.bytes, "Inverted on a scene");
}

} // namespace
