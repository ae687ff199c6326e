// The decoder plug-in contract, with doDecode.so libraries built by the test suite (plugins/TestPlugin.cpp).

#include "decode/DecoderPlugin.h"
#include "decode/StillDecode.h"

#include "kit/BmpReader.h"
#include "support/Fixtures.h"
#include "support/PluginCallLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace testing_support;
using vestrel::DecoderPlugin;
using vestrel::DecodeSettings;

namespace {

// Uses EXPECT because ASSERT needs a function returning void. A failed load is therefore reported,
// but the caller goes on with an empty plug-in.
DecoderPlugin LoadPlugin(const char* folder)
{
	DecoderPlugin plugin = DecoderPlugin::LoadFrom(folder);
	EXPECT_TRUE(plugin) << folder;
	return plugin;
}

// DecodePicture takes row 0 as the top of the frame, as the echo test below shows, so the loaded
// bitmap's rows are turned over first.
vestrel::kit::Picture QrPicture()
{
	vestrel::kit::Picture picture = vestrel::kit::LoadBmp(SourceDir() / "samples/qrcode.bmp");
	picture.Flip();
	return picture;
}

} // namespace

// A plug-in tells whether it was loaded through its boolean value, and a default-constructed one
// reads false as well.
TEST(DecoderPlugin, LoadsOnlyALibraryWithTheEntryPoint)
{
	EXPECT_TRUE(DecoderPlugin::LoadFrom(PLUGIN_DIR_ECHO));
	EXPECT_FALSE(DecoderPlugin::LoadFrom(PLUGIN_DIR_NO_ENTRY));
	EXPECT_FALSE(DecoderPlugin::LoadFrom(TempDir()));
	EXPECT_FALSE(DecoderPlugin());
}

TEST(DecoderPlugin, MovedPluginKeepsWorking)
{
	DecoderPlugin first = LoadPlugin(PLUGIN_DIR_ECHO);
	DecoderPlugin second = std::move(first);
	EXPECT_FALSE(first);
	ASSERT_TRUE(second);
	vestrel::kit::Picture picture = vestrel::kit::Picture::Create(2, 2);
	// The echo library answers with the size, then the first and last grey values; a new 2 x 2
	// picture is black, hence the two zeros. The entry point is asked of the new owner after the
	// move.
	EXPECT_EQ(vestrel::DecodePicture(picture, {second.entry(), vestrel::TextMode::Utf8, DecodeSettings::Still}).text,
			  u"2x2 0 0");
	// Assigning over a loaded plug-in replaces its library, so the entry point must be fetched
	// again and not kept from before.
	second = DecoderPlugin::LoadFrom(PLUGIN_DIR_ZERO_INSIDE);
	EXPECT_EQ(vestrel::DesignText(
				  vestrel::DecodePicture(picture, {second.entry(), vestrel::TextMode::Utf8, DecodeSettings::Still})),
			  u"abc");
}

TEST(DecoderPlugin, NotLoadedFromTheWorkingDirectory)
{
	// A doDecode.so in the working directory, none beside this test program.
	const auto folder = TempDir() / "cwd";
	std::filesystem::create_directories(folder);
	std::filesystem::copy_file(std::filesystem::path(PLUGIN_DIR_ECHO) / "doDecode.so", folder / "doDecode.so");
	const auto previous = std::filesystem::current_path();
	std::filesystem::current_path(folder);
	const DecoderPlugin plugin = DecoderPlugin::Load();
	// The working directory belongs to the whole process, so it is put back before the result is
	// checked and later tests do not inherit it.
	std::filesystem::current_path(previous);
	EXPECT_FALSE(plugin);
}

TEST(DecodePicture, PluginResultCases)
{
	struct Case
	{
		const char* folder;
		bool success;
		std::u16string designText;
		// Taken from the member above when a case leaves it out. Members are initialised in the
		// order they are declared, so designText has to stay first.
		std::u16string text = designText;
		std::string bytes = {};
	};
	using namespace std::string_literals;
	// The s suffix keeps all seven characters of the last case; a plain literal would end at the
	// zero after three.
	const Case cases[] = {
		{PLUGIN_DIR_NULL, false, u""}, // null result: failure, whatever the length says
		{PLUGIN_DIR_EMPTY, true, u""}, // length left at 0: success with an empty text
		// The window's text stops at the zero byte; the text and the bytes keep the plug-in's length.
		{PLUGIN_DIR_ZERO_INSIDE, true, u"abc", u"abc\0def"s, "abc\0def"s},
	};
	for (const auto& c : cases) {
		const DecoderPlugin plugin = LoadPlugin(c.folder);
		vestrel::kit::Picture picture = QrPicture();
		// Taken before decoding, so that the comparison of all stored bytes at the end shows any
		// mark drawn into the picture.
		const vestrel::kit::Picture before = picture.Copy();
		const auto outcome =
			vestrel::DecodePicture(picture, {plugin.entry(), vestrel::TextMode::Utf8, DecodeSettings::Still});
		EXPECT_EQ(outcome.success(), c.success) << c.folder;
		EXPECT_EQ(vestrel::DesignText(outcome), c.designText) << c.folder;
		EXPECT_EQ(outcome.text, c.text) << c.folder;
		EXPECT_EQ(outcome.bytes, c.bytes) << c.folder;
		// The built-in engines never run: the QR Code is neither read nor marked.
		EXPECT_TRUE(outcome.points.empty());
		EXPECT_TRUE(std::equal(before.bits(), before.bits() + before.stride() * before.height(), picture.bits()));
	}
}

TEST(DecodePicture, PluginGetsTheGrayImageTopRowFirst)
{
	const DecoderPlugin plugin = LoadPlugin(PLUGIN_DIR_ECHO);
	vestrel::kit::Picture picture = vestrel::kit::Picture::Create(3, 2);
	picture.setPixel(2, 1, {0, 0, 255}); // last pixel of the top-down frame: blue, grey 29
	picture.setPixel(0, 0, {255, 0, 0}); // first: red, grey 76
	EXPECT_EQ(vestrel::DecodePicture(picture, {plugin.entry(), vestrel::TextMode::Utf8, DecodeSettings::Live}).text,
			  u"3x2 76 29");

	// An empty picture still reaches the plug-in, with size 0 by 0, and the plug-in's answer alone
	// decides that this counts as success.
	vestrel::kit::Picture empty;
	const PluginCallLog log;
	const auto outcome =
		vestrel::DecodePicture(empty, {plugin.entry(), vestrel::TextMode::Utf8, DecodeSettings::Still});
	EXPECT_TRUE(outcome.success());
	EXPECT_EQ(outcome.text, u"0x0");
	EXPECT_EQ(log.calls(), (std::vector<std::string>{"0 0"}));
}

TEST(DecodeStillFile, PluginIsCalledOncePerAttempt)
{
	// This library returns null every time, so no attempt succeeds and the whole series of sizes
	// is run.
	const DecoderPlugin plugin = LoadPlugin(PLUGIN_DIR_NULL);
	const auto bitmap = TempPath(".bmp");
	Convert({"-size", "100x60", "xc:white", "-type", "TrueColor", "BMP3:" + bitmap.string()});
	const auto png = Zint({"-b", "58", "-d", "png"}, TempPath(".png"));
	struct Case
	{
		std::filesystem::path file;
		std::vector<std::string> calls;
	};
	// For 100 x 60 the five attempts are twice the size, the size itself, then 80, 30 and 7
	// percent; the last height, 4.2, is cut to 4.
	const Case cases[] = {
		{bitmap, {"200 120", "100 60", "80 48", "30 18", "7 4"}},
		{png, {"0 0", "0 0", "0 0", "0 0", "0 0"}}, // not a bitmap: empty pictures, still handed over
	};
	for (const auto& c : cases) {
		// A fresh log for each file, since the list is compared as a whole, in order and in
		// number.
		const PluginCallLog log;
		const auto result = vestrel::DecodeStillFile(c.file, {plugin.entry(), vestrel::TextMode::Utf8});
		EXPECT_FALSE(result.outcome.success());
		EXPECT_EQ(log.calls(), c.calls) << c.file;
	}
}

TEST(DecodeStillFile, PluginSuccessEndsTheAttempts)
{
	const DecoderPlugin plugin = LoadPlugin(PLUGIN_DIR_ECHO);
	const PluginCallLog log;
	const auto result =
		vestrel::DecodeStillFile(SourceDir() / "samples/ean13.bmp", {plugin.entry(), vestrel::TextMode::Utf8});
	EXPECT_TRUE(result.outcome.success());
	EXPECT_EQ(result.attempt, 0);
	EXPECT_EQ(log.calls().size(), 1u);
	// Only the size is compared, eight characters with the space after it, because the grey values
	// that follow depend on the sample.
	EXPECT_EQ(result.outcome.text.substr(0, 8), u"904x464 ");
}
