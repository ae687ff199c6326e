// The C API as a program in another language sees it: every input kind with good, damaged and oversized
// input, misuse that must give a status rather than a crash, and the options.

#include "ApiCall.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <utility>

using namespace testing_support;
using namespace api_test;

namespace {

// The sample's payload to the byte. ExpectCase, PixelInputsAgreeWithTheFile and ResultFields
// compare against it, so a new samples/qrcode.bmp needs a matching text here.
const std::string kQrText = "Vestrel reads QR Codes: https://example.com/vestrel";
const std::filesystem::path kQrSample = SourceDir() / "samples/qrcode.bmp";

/// The QR sample converted by ImageMagick into `format` (its prefix: "png", "jpg", "gif", "pgm", "tiff", "webp").
std::filesystem::path QrAs(const std::string& format)
{
	const auto out = TempPath("." + format);
	// The explicit format prefix makes ImageMagick write that format instead of judging by the
	// file extension.
	Convert({kQrSample.string(), format + ":" + out.string()});
	return out;
}

/// A PNM header announcing a 30000 × 30000 grey picture: far beyond the pixel limit, refused before any pixel.
std::vector<unsigned char> OversizedPnm()
{
	// The header claims 900,000,000 one-byte pixels while only 4096 bytes follow. The expected
	// status is "too large" and not "not a picture", so the size has to be judged before the
	// missing data is noticed.
	const std::string head = "P5\n30000 30000\n255\n";
	std::vector<unsigned char> bytes(head.begin(), head.end());
	bytes.resize(bytes.size() + 4096, 0x80);
	return bytes;
}

// Keeps the leading third, rounded down: 1000 bytes become 333. The format's signature survives,
// so the loader recognises the file and then fails on its contents.
std::vector<unsigned char> Truncated(std::vector<unsigned char> bytes)
{
	bytes.resize(bytes.size() / 3);
	return bytes;
}

// One input of the table shared by the memory and the file test. The bytes come from a function,
// so a conversion runs when a test reaches the case, not while the table is built.
struct FileCase
{
	const char* name;
	std::function<std::vector<unsigned char>()> bytes;
	// Separate from the reason because the two do not go together one to one: the unverified
	// PDF417 case has status VESTREL_OK and still gives a reason for reporting nothing.
	vestrel_status status;
	const char* reason; ///< null when a symbol is expected
};

const std::vector<FileCase>& FileCases()
{
	// Built on the first call and then shared by both tests. The lambdas capture nothing; they
	// reach the sample through the namespace-scope constant.
	static const std::vector<FileCase> cases = {
		{"bmp", [] { return ReadFile(kQrSample); }, VESTREL_OK, nullptr},
		{"png", [] { return ReadFile(QrAs("png")); }, VESTREL_OK, nullptr},
		{"jpeg", [] { return ReadFile(QrAs("jpg")); }, VESTREL_OK, nullptr},
		{"gif", [] { return ReadFile(QrAs("gif")); }, VESTREL_OK, nullptr},
		{"pnm", [] { return ReadFile(QrAs("pgm")); }, VESTREL_OK, nullptr},
		{"tiff", [] { return ReadFile(QrAs("tiff")); }, VESTREL_OK, nullptr},
		{"webp", [] { return ReadFile(QrAs("webp")); }, VESTREL_OK, nullptr},
		{"damaged png", [] { return Truncated(ReadFile(QrAs("png"))); }, VESTREL_ERROR_NOT_A_PICTURE, "not-a-picture"},
		{"no picture",
		 [] {
			 return std::vector<unsigned char>{'h', 'e', 'l', 'l', 'o'};
		 },
		 VESTREL_ERROR_NOT_A_PICTURE, "not-a-picture"},
		{"empty", [] { return std::vector<unsigned char>{}; }, VESTREL_ERROR_NOT_A_PICTURE, "not-a-picture"},
		{"unverified pdf417", [] { return ReadFile(DamagedPdf417()); }, VESTREL_OK, "symbol-not-verified"},
		{"oversized", OversizedPnm, VESTREL_ERROR_PICTURE_TOO_LARGE, "picture-too-large"},
	};
	return cases;
}

// Checks the two shapes a result may take: one symbol with neither reason nor detail, or no symbol
// with both. A failed ASSERT leaves only this function, so the caller's loop goes on to the next
// case, and the trace names the one that failed.
void ExpectCase(const FileCase& c, const Decoded& decoded)
{
	SCOPED_TRACE(c.name);
	ASSERT_EQ(decoded.status, c.status) << Describe(decoded);
	// Failed decodes must deliver a result object as well, since the reason and the detail are
	// read from it.
	ASSERT_NE(decoded.result, nullptr);
	if (!c.reason) {
		ASSERT_EQ(vestrel_result_count(decoded.get()), 1u) << Describe(decoded);
		EXPECT_EQ(Text(decoded, 0), kQrText);
		EXPECT_STREQ(vestrel_result_format(decoded.get(), 0), "QRCode");
		EXPECT_EQ(vestrel_result_reason(decoded.get()), nullptr);
		EXPECT_EQ(vestrel_result_detail(decoded.get()), nullptr);
	} else {
		EXPECT_EQ(vestrel_result_count(decoded.get()), 0u);
		EXPECT_STREQ(vestrel_result_reason(decoded.get()), c.reason);
		// Has to stop the function on failure, because strlen below cannot take a null pointer.
		ASSERT_NE(vestrel_result_detail(decoded.get()), nullptr);
		EXPECT_GT(std::strlen(vestrel_result_detail(decoded.get())), 0u);
	}
}

TEST(Api, MemoryInputs)
{
	for (const FileCase& c : FileCases()) {
		// For the "empty" case the vector's data pointer may be null with size 0. That must count
		// as bytes that are no picture, whereas null with a size of 10 is an argument error in
		// MisuseGivesAStatusNeverACrash.
		const std::vector<unsigned char> bytes = c.bytes();
		ExpectCase(
			c, Call([&](vestrel_result** r) { return vestrel_decode_memory(nullptr, bytes.data(), bytes.size(), r); }));
	}
}

TEST(Api, FileInputs)
{
	for (const FileCase& c : FileCases()) {
		// The extension says nothing about the format, so the library has to recognise each file
		// by its contents and reach the same outcome as from memory.
		const auto path = TempPath(".input");
		WriteFile(path, c.bytes());
		ExpectCase(c, Call([&](vestrel_result** r) { return vestrel_decode_file(nullptr, path.c_str(), r); }));
	}
}

TEST(Api, FilesThatCannotBeRead)
{
	// A plain blocking open of a FIFO for reading waits until a writer appears, and none ever does
	// here. A library that opened it that way would hang this test instead of failing it.
	const auto fifo = TempPath(".fifo");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	// "-" is a file name like any other, never standard input.
	for (const std::string& path :
		 {std::string("/nonexistent/qr.png"), TempDir().string(), fifo.string(), std::string("-")}) {
		// The paths stand for a missing file, a directory, a FIFO and "-". The last is a relative
		// name, so the expectation holds as long as the working directory has no file called "-".
		const Decoded decoded = Call([&](vestrel_result** r) { return vestrel_decode_file(nullptr, path.c_str(), r); });
		EXPECT_EQ(decoded.status, VESTREL_ERROR_FILE_UNREADABLE) << path;
		EXPECT_STREQ(vestrel_result_reason(decoded.get()), "file-unreadable") << path;
	}
}

/// The QR sample's pixels, in the layout asked for, each row padded to `stride` bytes with garbage.
struct Pixels
{
	std::vector<unsigned char> bytes;
	uint32_t width = 0, height = 0;
	// Bytes from the start of one row to the start of the next, padding included.
	std::size_t stride = 0;
};

// Builds the raw pixels in two steps: ImageMagick writes them tightly packed, then each row is
// copied to its place in a wider buffer. `size` is the bytes per pixel and must fit the layout
// named by `magickFormat`: 1 for gray, 3 for rgb, 4 for bgra.
Pixels QrPixels(const std::string& magickFormat, int size, std::size_t padding)
{
	const auto raw = TempPath(".raw");
	// The depth fixes one byte per channel. Raw output has no header, which is why the dimensions
	// are asked for separately below.
	Convert({kQrSample.string(), "-depth", "8", magickFormat + ":" + raw.string()});
	std::string geometry;
	RunCapture({"identify", "-format", "%w %h", kQrSample.string()}, geometry);
	Pixels pixels;
	std::istringstream(geometry) >> pixels.width >> pixels.height;
	const std::vector<unsigned char> packed = ReadFile(raw);
	const std::size_t row = std::size_t{pixels.width} * std::size_t(size);
	// Catches a `size` that does not fit the layout ImageMagick wrote, or dimensions that are not
	// those of the raw data.
	EXPECT_EQ(packed.size(), row * pixels.height);
	pixels.stride = row + padding;
	// The whole buffer is filled first and the copies below overwrite only the row bytes, so the
	// padding keeps 0x5A. A row of 4 RGB pixels with 13 bytes of padding has 12 bytes of picture
	// and a stride of 25; a reader that ignored the stride would take the filler for pixels.
	pixels.bytes.assign(pixels.stride * pixels.height, 0x5A);
	for (uint32_t y = 0; y < pixels.height; ++y)
		std::memcpy(pixels.bytes.data() + y * pixels.stride, packed.data() + y * row, row);
	return pixels;
}

TEST(Api, PixelInputsAgreeWithTheFile)
{
	// The yardstick: each layout below must give the attempt and the points that the file itself
	// gives.
	const Decoded file = Call([&](vestrel_result** r) { return vestrel_decode_file(nullptr, kQrSample.c_str(), r); });
	ASSERT_EQ(vestrel_result_count(file.get()), 1u);
	// Keeps the API's format, ImageMagick's name for it and its bytes per pixel together, since a
	// mismatch would scramble the rows.
	struct Layout
	{
		vestrel_pixel_format format;
		const char* magick;
		int size;
	};
	for (const Layout layout : {Layout{VESTREL_PIXELS_GREY8, "gray", 1}, Layout{VESTREL_PIXELS_RGB24, "rgb", 3},
								Layout{VESTREL_PIXELS_BGR24, "bgr", 3}, Layout{VESTREL_PIXELS_BGRA32, "bgra", 4},
								Layout{VESTREL_PIXELS_RGBA32, "rgba", 4}}) {
		// Without padding the rows are contiguous. With 13 bytes the stride of a four-byte layout
		// is never a multiple of 4, so code that expects aligned rows shows up.
		for (const std::size_t padding : {std::size_t{0}, std::size_t{13}}) {
			SCOPED_TRACE(std::string(layout.magick) + " padding " + std::to_string(padding));
			const Pixels pixels = QrPixels(layout.magick, layout.size, padding);
			const Decoded decoded = Call([&](vestrel_result** r) {
				return vestrel_decode_pixels(nullptr, pixels.bytes.data(), pixels.width, pixels.height, pixels.stride,
											 layout.format, r);
			});
			ASSERT_EQ(decoded.status, VESTREL_OK);
			ASSERT_EQ(vestrel_result_count(decoded.get()), 1u) << Describe(decoded);
			EXPECT_EQ(Text(decoded, 0), kQrText);
			// The same picture, so the same attempt and the same points in the same pixels.
			EXPECT_EQ(vestrel_result_attempt(decoded.get(), 0), vestrel_result_attempt(file.get(), 0));
			// Compared as exact floats without a tolerance: the layouts have to yield identical
			// pixels before the search starts, not merely similar ones.
			EXPECT_EQ(Points(decoded, 0), Points(file, 0));
		}
	}
}

TEST(Api, PixelInputsWithoutSymbolOrTooLarge)
{
	// 64 × 48 pixels of four bytes, each 0xFF: opaque white. Finding nothing in a valid picture is
	// a success with a reason, not an error.
	const std::vector<unsigned char> blank(64 * 48 * 4, 0xFF);
	const Decoded none = Call([&](vestrel_result** r) {
		return vestrel_decode_pixels(nullptr, blank.data(), 64, 48, 64 * 4, VESTREL_PIXELS_RGBA32, r);
	});
	EXPECT_EQ(none.status, VESTREL_OK);
	EXPECT_EQ(vestrel_result_count(none.get()), 0u);
	EXPECT_STREQ(vestrel_result_reason(none.get()), "no-symbol");

	// Refused from the size alone: the pixels are never read.
	const Decoded large = Call([&](vestrel_result** r) {
		// The stride equals one grey row, so the arguments are consistent and only the size can be
		// refused. The call announces 400,000,000 bytes while the buffer holds 12,288, so reading
		// the pixels would run far past its end.
		return vestrel_decode_pixels(nullptr, blank.data(), 20000, 20000, 20000, VESTREL_PIXELS_GREY8, r);
	});
	EXPECT_EQ(large.status, VESTREL_ERROR_PICTURE_TOO_LARGE);
	EXPECT_STREQ(vestrel_result_reason(large.get()), "picture-too-large");
}

TEST(Api, MisuseGivesAStatusNeverACrash)
{
	// 64 bytes, enough for 4 × 4 pixels of four bytes each. The cases that pass this buffer
	// therefore fail through the one argument they get wrong, not through a short buffer.
	const unsigned char pixels[16 * 4] = {};
	const char* path = kQrSample.c_str();
	struct Misuse
	{
		const char* name;
		std::function<vestrel_status(vestrel_result**)> call;
	};
	// Each entry breaks one rule. The short strides are one byte under a row of 4 pixels: 3 for 4,
	// 11 for 12 and 15 for 16. The unknown format comes with a stride of 16, wide enough for
	// four-byte pixels, so only the format can be at fault.
	const std::vector<Misuse> misuses = {
		{"null data", [](vestrel_result** r) { return vestrel_decode_memory(nullptr, nullptr, 10, r); }},
		{"null path", [](vestrel_result** r) { return vestrel_decode_file(nullptr, nullptr, r); }},
		{"empty path", [](vestrel_result** r) { return vestrel_decode_file(nullptr, "", r); }},
		{"null pixels",
		 [](vestrel_result** r) { return vestrel_decode_pixels(nullptr, nullptr, 4, 4, 4, VESTREL_PIXELS_GREY8, r); }},
		{"stride short of a grey row",
		 [&](vestrel_result** r) { return vestrel_decode_pixels(nullptr, pixels, 4, 4, 3, VESTREL_PIXELS_GREY8, r); }},
		{"stride short of an RGB row",
		 [&](vestrel_result** r) { return vestrel_decode_pixels(nullptr, pixels, 4, 4, 11, VESTREL_PIXELS_RGB24, r); }},
		{"stride short of a BGRA row",
		 [&](vestrel_result** r) {
			 return vestrel_decode_pixels(nullptr, pixels, 4, 4, 15, VESTREL_PIXELS_BGRA32, r);
		 }},
		{"zero width",
		 [&](vestrel_result** r) { return vestrel_decode_pixels(nullptr, pixels, 0, 4, 4, VESTREL_PIXELS_GREY8, r); }},
		{"zero height",
		 [&](vestrel_result** r) { return vestrel_decode_pixels(nullptr, pixels, 4, 0, 4, VESTREL_PIXELS_GREY8, r); }},
		{"stride times height beyond memory",
		 [&](vestrel_result** r) {
			 // Four such rows exceed what size_t can hold, while the stride itself is ample for a
			 // row of 4 pixels. Multiplying first and checking afterwards would work with a
			 // wrapped product.
			 return vestrel_decode_pixels(nullptr, pixels, 4, 4, SIZE_MAX / 2, VESTREL_PIXELS_GREY8, r);
		 }},
		{"unknown pixel format",
		 [&](vestrel_result** r) { return vestrel_decode_pixels(nullptr, pixels, 4, 4, 16, 9, r); }},
	};
	for (const Misuse& misuse : misuses) {
		const Decoded decoded = Call(misuse.call);
		EXPECT_EQ(decoded.status, VESTREL_ERROR_ARGUMENT) << misuse.name;
		// Also proves that a result was delivered: Call starts from a null pointer, and the reason
		// of a null result is null, which would fail this comparison.
		EXPECT_STREQ(vestrel_result_reason(decoded.get()), "invalid-argument") << misuse.name;
		EXPECT_EQ(vestrel_result_count(decoded.get()), 0u) << misuse.name;
	}
	// Nowhere to put a result.
	EXPECT_EQ(vestrel_decode_file(nullptr, path, nullptr), VESTREL_ERROR_ARGUMENT);
	EXPECT_EQ(vestrel_decode_memory(nullptr, pixels, 4, nullptr), VESTREL_ERROR_ARGUMENT);
	EXPECT_EQ(vestrel_decode_pixels(nullptr, pixels, 4, 4, 4, VESTREL_PIXELS_GREY8, nullptr), VESTREL_ERROR_ARGUMENT);
	// Null objects and indices past the end read as nothing.
	EXPECT_EQ(vestrel_options_set_all(nullptr, 1), VESTREL_ERROR_ARGUMENT);
	EXPECT_EQ(vestrel_options_set_formats(nullptr, "QRCode"), VESTREL_ERROR_ARGUMENT);
	EXPECT_EQ(vestrel_result_count(nullptr), 0u);
	EXPECT_EQ(vestrel_result_reason(nullptr), nullptr);
	// Starts at a value no answer here would give, so the 0 below shows that the call wrote it.
	// The counts set to 7 elsewhere serve the same end.
	size_t size = 7;
	EXPECT_EQ(vestrel_result_text(nullptr, 0, &size), nullptr);
	EXPECT_EQ(size, 0u);
	// The sample holds a single symbol, so index 1 is the first one past the end.
	const Decoded found = Call([&](vestrel_result** r) { return vestrel_decode_file(nullptr, path, r); });
	EXPECT_EQ(vestrel_result_format(found.get(), 1), nullptr);
	EXPECT_EQ(vestrel_result_points(found.get(), 1, &size), nullptr);
	// The answer for a missing symbol is -1 because 0 is a real attempt number, that of the first
	// attempt.
	EXPECT_EQ(vestrel_result_attempt(found.get(), 1), -1);
	int count = 7;
	// Starts non-null so that the null expected below must have been written by the call.
	// ResultFields does the reverse for an existing symbol: it starts from null and expects a
	// string.
	const char* id = "";
	EXPECT_EQ(vestrel_result_sequence(found.get(), 1, &count, &id), -1);
	EXPECT_EQ(count, 0);
	EXPECT_EQ(id, nullptr);
	// Freeing null must do nothing, as with free(); the check is simply that both calls return.
	vestrel_result_free(nullptr);
	vestrel_options_free(nullptr);
}

TEST(Api, ResultFields)
{
	const Decoded decoded =
		Call([&](vestrel_result** r) { return vestrel_decode_file(nullptr, kQrSample.c_str(), r); });
	ASSERT_EQ(vestrel_result_count(decoded.get()), 1u);
	size_t size = 0;
	const uint8_t* bytes = vestrel_result_bytes(decoded.get(), 0, &size);
	// Built from the reported size, so the test does not count on a terminator behind the raw
	// bytes.
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size), kQrText);
	EXPECT_EQ(vestrel_result_rotation(decoded.get(), 0), 0);
	int count = 7;
	const char* id = nullptr;
	EXPECT_EQ(vestrel_result_sequence(decoded.get(), 0, &count, &id), -1); // no part of a sequence
	EXPECT_EQ(count, 0);
	EXPECT_STREQ(id, "");
	// Both outputs are optional: a caller that wants only the position may pass null for them.
	EXPECT_EQ(vestrel_result_sequence(decoded.get(), 0, nullptr, nullptr), -1);
	const int attempt = vestrel_result_attempt(decoded.get(), 0);
	EXPECT_GE(attempt, 0);
	// The regular attempts are numbered 0 to 4; ThoroughAttemptsAreOnByDefaultAndNamed expects 5
	// or more for a thorough one. This clean sample has to be found without them.
	EXPECT_LE(attempt, 4);
	const std::vector<float> points = Points(decoded, 0);
	// Points returns x and y in turn, so four corners make eight floats. The loop below steps by
	// two for the same reason.
	ASSERT_GE(points.size(), 8u); // a QR Code's corners
	std::string geometry;
	// The limits come from the file's own size, so the points have to be in the source picture's
	// pixels, whichever attempt found the symbol.
	RunCapture({"identify", "-format", "%w %h", kQrSample.string()}, geometry);
	float width = 0, height = 0;
	std::istringstream(geometry) >> width >> height;
	// Corners lie on the symbol's edge, which may be half a pixel of the doubled attempt beyond the last row.
	for (std::size_t i = 0; i < points.size(); i += 2) {
		EXPECT_GE(points[i], -1);
		EXPECT_LE(points[i], width + 1);
		EXPECT_GE(points[i + 1], -1);
		EXPECT_LE(points[i + 1], height + 1);
	}
}

TEST(Api, VersionAndStatusNames)
{
	// Compares the library that was loaded with the header this test was compiled against, so a
	// stale copy of either one shows.
	EXPECT_STREQ(vestrel_version(), VESTREL_VERSION_TEXT);
	// The names scripts already see: vestrel-cli --json's reasons where a status stands for one.
	const std::pair<int, const char*> names[] = {
		{VESTREL_OK, "ok"},
		{VESTREL_ERROR_ARGUMENT, "invalid-argument"},
		{VESTREL_ERROR_FILE_UNREADABLE, "file-unreadable"},
		{VESTREL_ERROR_NOT_A_PICTURE, "not-a-picture"},
		{VESTREL_ERROR_PICTURE_TOO_LARGE, "picture-too-large"},
		{VESTREL_ERROR_NO_MEMORY, "no-memory"},
		{VESTREL_ERROR_INTERNAL, "internal-error"},
	};
	for (const auto& [status, name] : names)
		EXPECT_STREQ(vestrel_status_name(status), name) << status;
	// Values on both sides of the known range give null instead of a made-up name. Describe in
	// ApiCall.h tests for null for this reason.
	EXPECT_EQ(vestrel_status_name(99), nullptr);
	EXPECT_EQ(vestrel_status_name(-1), nullptr);
}

/// A picture holding a QR Code on the left and an EAN-13 on the right.
std::filesystem::path QrBesideEan()
{
	const auto out = TempPath(".png");
	// +append joins the pictures from left to right, centred on white where their heights differ.
	// The added border keeps white space around both symbols.
	Convert({kQrSample.string(), (SourceDir() / "samples/ean13.bmp").string(), "-background", "white", "-gravity",
			 "center", "+append", "-bordercolor", "white", "-border", "20", out.string()});
	return out;
}

TEST(Api, OptionsChooseWhatIsReported)
{
	const auto both = QrBesideEan();
	// `formats` and `all` go to the setters as they stand, with null meaning no list. `found` is
	// the full set of names expected, in the order produced by the sort below.
	struct Case
	{
		const char* formats;
		int all;
		std::vector<std::string> found;
	};
	// The list narrows the readers as vestrel-cli's --formats does, read by the same parser.
	for (const Case& c :
		 {Case{nullptr, 1, {"QRCode", "EAN-13"}}, Case{"EAN-13", 0, {"EAN-13"}},
		  Case{"QRCode,EAN-13", 1, {"QRCode", "EAN-13"}}, Case{"DataMatrix", 1, {}}, Case{"QRCode", 1, {"QRCode"}},
		  Case{"qrcode", 0, {"QRCode"}}, Case{" ean13 ", 1, {"EAN-13"}}, Case{"", 1, {"QRCode", "EAN-13"}}}) {
		SCOPED_TRACE(std::string(c.formats ? c.formats : "all") + (c.all ? " --all" : ""));
		Options options;
		ASSERT_EQ(vestrel_options_set_formats(options.get(), c.formats), VESTREL_OK);
		ASSERT_EQ(vestrel_options_set_all(options.get(), c.all), VESTREL_OK);
		const Decoded decoded =
			Call([&](vestrel_result** r) { return vestrel_decode_file(options.get(), both.c_str(), r); });
		ASSERT_EQ(decoded.status, VESTREL_OK);
		std::vector<std::string> found;
		for (std::size_t i = 0; i < vestrel_result_count(decoded.get()); ++i)
			found.push_back(vestrel_result_format(decoded.get(), i));
		// Sorted in descending order, so "QRCode" comes before "EAN-13" as in the expected lists.
		// The comparison thus does not depend on the order in which the symbols are reported.
		std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) { return a > b; });
		EXPECT_EQ(found, c.found);
		if (c.found.empty()) {
			EXPECT_STREQ(vestrel_result_reason(decoded.get()), "no-symbol");
		}
	}
	Options options;
	EXPECT_EQ(vestrel_options_formats_error(options.get()), nullptr);
	ASSERT_EQ(vestrel_options_set_formats(options.get(), "EAN-13"), VESTREL_OK);
	// A refused list leaves the last one in force, and says why with every name it knows.
	for (const char* bad : {"QRCode,Aztec", "QRCode,", "QRCode,,EAN-13"}) {
		// The lists hold an unknown name, a trailing comma and an empty entry between commas. Each
		// is refused as a whole, even though its other names are valid.
		EXPECT_EQ(vestrel_options_set_formats(options.get(), bad), VESTREL_ERROR_ARGUMENT) << bad;
		const char* refusal = vestrel_options_formats_error(options.get());
		ASSERT_NE(refusal, nullptr) << bad;
		EXPECT_NE(std::string(refusal).find(bad), std::string::npos) << refusal;
		// The names a wrapper offers are the ones the refusal lists, in its order.
		std::string known;
		// Walks the names by index until the null that marks the end, which is how a wrapper would
		// enumerate them.
		for (std::size_t i = 0; const char* name = vestrel_format_name(i); ++i)
			known += (i ? ", " : "") + std::string(name);
		// The names and their order are written out, so adding or moving a format in the library
		// needs a change here as well.
		EXPECT_EQ(known, "QRCode, DataMatrix, PDF417, UPC-A, UPC-E, EAN-8, EAN-13, Code39, Code128, ITF");
		EXPECT_NE(std::string(refusal).find("(known: " + known + ")"), std::string::npos) << refusal;
	}
	// Decoding after the three refusals shows that "EAN-13" is still in force: the QR Code in the
	// same picture is not reported.
	const Decoded decoded =
		Call([&](vestrel_result** r) { return vestrel_decode_file(options.get(), both.c_str(), r); });
	ASSERT_EQ(vestrel_result_count(decoded.get()), 1u);
	EXPECT_STREQ(vestrel_result_format(decoded.get(), 0), "EAN-13");
	// An accepted call also clears the message left by the last refusal, as the next check shows.
	EXPECT_EQ(vestrel_options_set_formats(options.get(), nullptr), VESTREL_OK);
	EXPECT_EQ(vestrel_options_formats_error(options.get()), nullptr);
	EXPECT_EQ(vestrel_options_formats_error(nullptr), nullptr);
	EXPECT_EQ(vestrel_options_set_text_mode(options.get(), 7), VESTREL_ERROR_ARGUMENT);
}

/// Eighteen QR Codes in three rows of six, "symbol 0" to "symbol 17": more than vestrel-cli --all reports.
std::filesystem::path EighteenSymbols()
{
	// The arguments for a single ImageMagick call. Each row sits in parentheses and is joined
	// sideways by +append; the final -append then stacks the three rows.
	std::vector<std::string> args;
	for (int row = 0; row < 3; ++row) {
		args.push_back("(");
		// Row 1, for example, takes the symbols 6 to 11, so the numbers follow reading order: left
		// to right, then down.
		for (int i = 6 * row; i < 6 * row + 6; ++i) {
			const auto symbol = TempPath(".png");
			Zint({"-b", "QRCODE", "--scale=3", "--quietzones", "-d", "symbol " + std::to_string(i)}, symbol);
			args.push_back(symbol.string());
		}
		args.insert(args.end(), {"+append", ")"});
	}
	const auto out = TempPath(".png");
	args.insert(args.end(), {"-append", "-bordercolor", "white", "-border", "10", out.string()});
	Convert(args);
	return out;
}

// Asks for no size, so each text ends at its first NUL. That suits the plain texts used here; Text
// in ApiCall.h keeps embedded NULs.
std::vector<std::string> Texts(const vestrel_result* result)
{
	std::vector<std::string> texts;
	for (std::size_t i = 0; i < vestrel_result_count(result); ++i)
		texts.push_back(vestrel_result_text(result, i, nullptr));
	return texts;
}

TEST(Api, MaxSymbolsBoundsTheSymbolsReportedInReadingOrder)
{
	const auto many = EighteenSymbols();
	// Creates new options for each call, so one choice cannot leak into the next.
	const auto decode = [&](const std::function<void(vestrel_options*)>& choose) {
		Options options;
		choose(options.get());
		const Decoded decoded =
			Call([&](vestrel_result** r) { return vestrel_decode_file(options.get(), many.c_str(), r); });
		EXPECT_EQ(decoded.status, VESTREL_OK);
		return Texts(decoded.get());
	};
	// A limit of 0 means no limit. This full list is the reference: each smaller limit below must
	// give a prefix of it, not some other selection.
	const std::vector<std::string> every = decode([](vestrel_options* o) { vestrel_options_set_max_symbols(o, 0); });
	ASSERT_EQ(every.size(), 18u);
	// Only a copy is sorted, to bring equal texts side by side for the duplicate check. `every`
	// has to keep its reported order for the prefix comparisons.
	std::vector<std::string> sorted = every;
	std::sort(sorted.begin(), sorted.end());
	EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
	// Old callers keep what they had: the first symbol, or the first 16 with set_all.
	const std::vector<std::string> first = decode([](vestrel_options*) {});
	EXPECT_EQ(first, std::vector<std::string>(every.begin(), every.begin() + 1));
	EXPECT_EQ(decode([](vestrel_options* o) { vestrel_options_set_all(o, 1); }),
			  std::vector<std::string>(every.begin(), every.begin() + 16));
	EXPECT_EQ(decode([](vestrel_options* o) { vestrel_options_set_max_symbols(o, 3); }),
			  std::vector<std::string>(every.begin(), every.begin() + 3));
	// The later call wins.
	EXPECT_EQ(decode([](vestrel_options* o) {
				  vestrel_options_set_all(o, 1);
				  vestrel_options_set_max_symbols(o, 1);
			  }),
			  first);
	// set_all and set_max_symbols act on the same limit, so turning "all" off brings back the
	// single symbol even after an explicit "no limit".
	EXPECT_EQ(decode([](vestrel_options* o) {
				  vestrel_options_set_max_symbols(o, 0);
				  vestrel_options_set_all(o, 0);
			  }),
			  first);
	EXPECT_EQ(vestrel_options_set_max_symbols(nullptr, 2), VESTREL_ERROR_ARGUMENT);
}

TEST(Api, AddOnAndCode39ModesReadAsTheCommandLineDoes)
{
	const auto bitmap = [](const std::vector<std::string>& args) { return Zint(args, TempPath(".bmp")).string(); };
	// Twelve digits are given and zint appends the check digit, here 7. That is why the expected
	// texts start with 5901234123457.
	const std::string none = bitmap({"-b", "EANX", "-d", "590123412345"});
	const std::string five = bitmap({"-b", "EANX", "-d", "590123412345+12345"});
	const std::string upc = bitmap({"-b", "UPCA", "-d", "01234567890+12"});
	// zint writes "+A+B" as it stands: the same bars, read two ways.
	const std::string code39 = bitmap({"-b", "CODE39", "-d", "+A+B"});
	// One picture read under one combination of modes. With READ an add-on is optional, so the
	// plain EAN-13 is still reported; with REQUIRE the same picture gives nothing.
	struct Case
	{
		// -1 means that the setter is not called, so those rows check the library's defaults
		// rather than an explicit choice. `extended` works the same way.
		int addOnMode;
		int extended;
		std::string file;
		const char* text; ///< null: nothing reported
		// The add-on digits alone. They also stand at the end of `text`: 5901234123457 followed by
		// 12345.
		const char* addOn;
	};
	const std::vector<Case> cases{
		{-1, -1, five, "5901234123457", ""},
		{VESTREL_EAN_ADDON_IGNORE, 0, five, "5901234123457", ""},
		{VESTREL_EAN_ADDON_READ, 0, none, "5901234123457", ""},
		{VESTREL_EAN_ADDON_READ, 0, five, "590123412345712345", "12345"},
		{VESTREL_EAN_ADDON_READ, 0, upc, "01234567890512", "12"},
		{VESTREL_EAN_ADDON_REQUIRE, 0, five, "590123412345712345", "12345"},
		{VESTREL_EAN_ADDON_REQUIRE, 0, none, nullptr, nullptr},
		{-1, -1, code39, "+A+B", ""},
		{VESTREL_EAN_ADDON_IGNORE, 1, code39, "ab", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file + " " + std::to_string(c.addOnMode) + " " + std::to_string(c.extended));
		Options options;
		if (c.addOnMode >= 0) {
			ASSERT_EQ(vestrel_options_set_ean_addon(options.get(), c.addOnMode), VESTREL_OK);
		}
		if (c.extended >= 0) {
			ASSERT_EQ(vestrel_options_set_code39_extended(options.get(), c.extended), VESTREL_OK);
		}
		const Decoded decoded =
			Call([&](vestrel_result** r) { return vestrel_decode_file(options.get(), c.file.c_str(), r); });
		ASSERT_EQ(decoded.status, VESTREL_OK);
		// Nothing reported is the expected outcome here, so there is no symbol whose fields could
		// be read.
		if (!c.text) {
			EXPECT_EQ(vestrel_result_count(decoded.get()), 0u);
			continue;
		}
		ASSERT_EQ(vestrel_result_count(decoded.get()), 1u);
		EXPECT_STREQ(vestrel_result_text(decoded.get(), 0, nullptr), c.text);
		EXPECT_STREQ(vestrel_result_addon(decoded.get(), 0), c.addOn);
		EXPECT_EQ(vestrel_result_addon(decoded.get(), 1), nullptr);
	}
	Options options;
	EXPECT_EQ(vestrel_options_set_ean_addon(options.get(), 3), VESTREL_ERROR_ARGUMENT);
	EXPECT_EQ(vestrel_options_set_ean_addon(nullptr, VESTREL_EAN_ADDON_READ), VESTREL_ERROR_ARGUMENT);
	EXPECT_EQ(vestrel_options_set_code39_extended(nullptr, 1), VESTREL_ERROR_ARGUMENT);
}

TEST(Api, TryRotateFindsAnUprightBarcode)
{
	const auto turned = TempPath(".png");
	Convert({(SourceDir() / "samples/ean13.bmp").string(), "-rotate", "90", turned.string()});
	Options options;
	// The thorough attempts read turned 1-D codes too: the five alone show what the turned picture adds.
	ASSERT_EQ(vestrel_options_set_thorough(options.get(), 0), VESTREL_OK);
	// The control: without the turned picture nothing is found, so the later success must come
	// from try_rotate. The same options object is used again and keeps the thorough attempts off.
	const Decoded upright =
		Call([&](vestrel_result** r) { return vestrel_decode_file(options.get(), turned.c_str(), r); });
	EXPECT_EQ(vestrel_result_count(upright.get()), 0u);
	ASSERT_EQ(vestrel_options_set_try_rotate(options.get(), 1), VESTREL_OK);
	const Decoded rotated =
		Call([&](vestrel_result** r) { return vestrel_decode_file(options.get(), turned.c_str(), r); });
	ASSERT_EQ(vestrel_result_count(rotated.get()), 1u);
	EXPECT_EQ(vestrel_result_rotation(rotated.get(), 0), 90);
}

TEST(Api, ThoroughAttemptsAreOnByDefaultAndNamed)
{
	// Light on dark: the five attempts never see it, the inverted thorough attempt does.
	const auto symbol = Zint({"-b", "QRCODE", "--scale=4", "-d", "Inverted hello"}, TempPath(".png"));
	const auto inverted = TempPath(".png");
	// The order of the operations matters: the border is added after the negation, so its black
	// continues the inverted quiet zone. Negated together with the symbol, it would turn white.
	Convert({symbol.string(), "-negate", "-bordercolor", "black", "-border", "20", inverted.string()});
	Options options;
	// No setter has been called on these options yet, so this success shows that the thorough
	// attempts are on by default.
	const Decoded thorough =
		Call([&](vestrel_result** r) { return vestrel_decode_file(options.get(), inverted.c_str(), r); });
	ASSERT_EQ(vestrel_result_count(thorough.get()), 1u);
	EXPECT_STREQ(vestrel_result_text(thorough.get(), 0, nullptr), "Inverted hello");
	EXPECT_STREQ(vestrel_result_attempt_name(thorough.get(), 0), "thorough:inverted");
	EXPECT_GE(vestrel_result_attempt(thorough.get(), 0), 5);
	EXPECT_EQ(vestrel_result_attempt_name(thorough.get(), 1), nullptr);

	ASSERT_EQ(vestrel_options_set_thorough(options.get(), 0), VESTREL_OK);
	// The same picture with the thorough attempts off: finding nothing confirms that no regular
	// attempt could have read it above.
	const Decoded fast =
		Call([&](vestrel_result** r) { return vestrel_decode_file(options.get(), inverted.c_str(), r); });
	EXPECT_EQ(vestrel_result_count(fast.get()), 0u);
	EXPECT_STREQ(vestrel_result_reason(fast.get()), "no-symbol");
	EXPECT_EQ(vestrel_options_set_thorough(nullptr, 1), VESTREL_ERROR_ARGUMENT);

	// The temporary path from QrAs lives until the end of the return expression, so its c_str()
	// stays valid during the call.
	const Decoded five =
		Call([&](vestrel_result** r) { return vestrel_decode_file(options.get(), QrAs("png").c_str(), r); });
	ASSERT_EQ(vestrel_result_count(five.get()), 1u);
	EXPECT_STREQ(vestrel_result_attempt_name(five.get(), 0), "");
}

TEST(Api, MissingPluginIsRefused)
{
	// The test program's folder holds no doDecode.so.
	Options options;
	EXPECT_EQ(vestrel_options_set_plugin(options.get(), 1), VESTREL_ERROR_FILE_UNREADABLE);
	// Switching the plug-in off needs no plug-in file, so it succeeds where switching it on was
	// refused. ApiPluginTest.cpp covers the case where the file is there.
	EXPECT_EQ(vestrel_options_set_plugin(options.get(), 0), VESTREL_OK);
}

} // namespace

// A sequence whose every part is in the picture comes out as one symbol that names its parts, so that a program
// can write what vestrel-cli --all writes; a lone symbol names none.
TEST(Api, ASequencePutTogetherNamesItsParts)
{
	// The parts are laid out as 2, 1, 3, so joining them by position would give the wrong text.
	// The --structapp value names the part, the number of parts and the sequence's ID: "2,3,9" is
	// part 2 of 3 in sequence 9.
	std::vector<std::string> args;
	for (const char* part : {"2", "1", "3"}) {
		const auto symbol = TempPath(".png");
		Zint({"-b", "QRCODE", "--scale=3", "--quietzones", std::string("--structapp=") + part + ",3,9", "-d",
			  std::string("part ") + part},
			 symbol);
		args.push_back(symbol.string());
	}
	const auto picture = TempPath(".png");
	args.insert(args.end(), {"+append", "-bordercolor", "white", "-border", "10", picture.string()});
	Convert(args);
	Options options;
	vestrel_options_set_max_symbols(options.get(), 0);
	const Decoded whole =
		Call([&](vestrel_result** r) { return vestrel_decode_file(options.get(), picture.c_str(), r); });
	ASSERT_EQ(vestrel_result_count(whole.get()), 1u) << Describe(whole);
	EXPECT_EQ(Text(whole, 0), "part 1part 2part 3");
	size_t count = 7;
	// The parts are counted from 0 here, while zint counts from 1, so the three symbols come back
	// as 0, 1, 2.
	const int* parts = vestrel_result_parts(whole.get(), 0, &count);
	// Must hold before the next line, which reads `count` integers through the pointer.
	ASSERT_EQ(count, 3u);
	EXPECT_EQ(std::vector<int>(parts, parts + count), (std::vector<int>{0, 1, 2}));
	EXPECT_EQ(vestrel_result_parts(whole.get(), 1, &count), nullptr);
	EXPECT_EQ(count, 0u);

	const Decoded lone = Call([&](vestrel_result** r) { return vestrel_decode_file(nullptr, kQrSample.c_str(), r); });
	count = 7;
	EXPECT_EQ(vestrel_result_parts(lone.get(), 0, &count), nullptr);
	EXPECT_EQ(count, 0u);
	EXPECT_EQ(vestrel_result_parts(nullptr, 0, nullptr), nullptr);
}

TEST(Api, EscapeTextWritesWhatVestrelCliWrites)
{
	// A clipboard write, a right-to-left override, a line break, a NUL and a byte that is no UTF-8.
	const char hostile[] = "a\x1b]52;c;eA==\x07\xe2\x80\xae\r\n\0\xff";
	// The explicit length keeps the NUL in the middle and drops only the literal's terminator,
	// leaving 20 bytes. Building the string from the pointer alone would stop at that NUL.
	const std::string text(hostile, sizeof hostile - 1);
	// The two flags are independent. TERMINAL escapes the control characters, the override and the
	// invalid byte but leaves the line feed; LINE_BREAKS escapes only the carriage return and the
	// line feed. With neither, the text passes through unchanged.
	const struct
	{
		int escape;
		std::string shown;
	} cases[] = {
		{0, text},
		{VESTREL_ESCAPE_TERMINAL, "a\\x1b]52;c;eA==\\x07\\u202e\\x0d\n\\x00\\xff"},
		{VESTREL_ESCAPE_LINE_BREAKS, std::string("a\x1b]52;c;eA==\x07\xe2\x80\xae\\x0d\\x0a\0\xff", 26)},
		{VESTREL_ESCAPE_TERMINAL | VESTREL_ESCAPE_LINE_BREAKS, "a\\x1b]52;c;eA==\\x07\\u202e\\x0d\\x0a\\x00\\xff"},
	};
	for (const auto& c : cases) {
		// Room for the worst case: one byte becomes at most four characters, as in \x1b, plus the
		// terminator, so 81 for these 20 bytes. The override takes six characters for its three
		// bytes. The '?' filling lets the terminator check below prove that it was written.
		std::string out(4 * text.size() + 1, '?');
		size_t length = 0;
		ASSERT_EQ(vestrel_escape_text(text.data(), text.size(), c.escape, out.data(), out.size(), &length), VESTREL_OK);
		EXPECT_EQ(out.substr(0, length), c.shown) << c.escape;
		EXPECT_EQ(out[length], '\0');
	}

	// Measured, then written into just enough room; one byte less is refused with nothing written.
	const std::string controls(5, '\x1b');
	size_t length = 0;
	// A null buffer with no room only measures. Five ESC bytes need 20 characters, and the length
	// leaves out the terminator.
	EXPECT_EQ(vestrel_escape_text(controls.data(), controls.size(), VESTREL_ESCAPE_TERMINAL, nullptr, 0, &length),
			  VESTREL_OK);
	EXPECT_EQ(length, 4 * controls.size());
	std::string out(length + 1, '?');
	// The room is passed as 20, which holds the characters but not the terminator, so the call is
	// refused as a whole instead of cutting the text.
	EXPECT_EQ(
		vestrel_escape_text(controls.data(), controls.size(), VESTREL_ESCAPE_TERMINAL, out.data(), length, &length),
		VESTREL_ERROR_ARGUMENT);
	// The buffer must still be 21 question marks. The comparison also relies on `length` still
	// being 20, although the refused call was given its address.
	EXPECT_EQ(out, std::string(length + 1, '?'));
	EXPECT_EQ(
		vestrel_escape_text(controls.data(), controls.size(), VESTREL_ESCAPE_TERMINAL, out.data(), out.size(), nullptr),
		VESTREL_OK);
	EXPECT_STREQ(out.c_str(), "\\x1b\\x1b\\x1b\\x1b\\x1b");

	char room[8] = "?";
	// A null text of size 0 is a valid empty text and still gets its terminator; with a size of 3
	// the same pointer is refused below.
	EXPECT_EQ(vestrel_escape_text(nullptr, 0, VESTREL_ESCAPE_TERMINAL, room, sizeof room, &length), VESTREL_OK);
	EXPECT_EQ(length, 0u);
	EXPECT_STREQ(room, "");
	EXPECT_EQ(vestrel_escape_text(nullptr, 3, 0, room, sizeof room, &length), VESTREL_ERROR_ARGUMENT);
	EXPECT_EQ(vestrel_escape_text("a", 1, 4, room, sizeof room, &length), VESTREL_ERROR_ARGUMENT);
	// Null output is accepted only together with a room of 0, the measuring call above; a null
	// buffer that claims eight bytes is an error.
	EXPECT_EQ(vestrel_escape_text("a", 1, 0, nullptr, sizeof room, &length), VESTREL_ERROR_ARGUMENT);
}
