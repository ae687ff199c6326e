// What no picture may do to the library: end the calling program with a signal (pixels of one row, one column, a
// few pixels), or keep a call busy without end (fields of finder-like squares, which the QR Code detector of the
// reader library weighs in triples). CTest stops these tests after a bound the unbounded search would pass by far.

#include "ApiCall.h"
#include "support/ExtremeShapes.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace api_test;

namespace {

class ExtremeShape : public testing::TestWithParam<Shape>
{
};

TEST_P(ExtremeShape, EndsWithAReasonNeverASignal)
{
	const Shape shape = GetParam();
	Options options;
	vestrel_options_set_all(options.get(), 1);
	vestrel_options_set_try_rotate(options.get(), 1);
	for (const bool striped : {false, true}) {
		const std::vector<uint8_t> grey = ShapePixels(shape, striped);
		std::vector<uint8_t> rgb;
		for (const uint8_t value : grey)
			rgb.insert(rgb.end(), {value, value, value});
		const Decoded fromGrey = Call([&](vestrel_result** r) {
			return vestrel_decode_pixels(options.get(), grey.data(), shape.width, shape.height, shape.width,
										 VESTREL_PIXELS_GREY8, r);
		});
		const Decoded fromRgb = Call([&](vestrel_result** r) {
			return vestrel_decode_pixels(options.get(), rgb.data(), shape.width, shape.height, shape.width * 3,
										 VESTREL_PIXELS_RGB24, r);
		});
		for (const Decoded* decoded : {&fromGrey, &fromRgb}) {
			EXPECT_EQ(decoded->status, VESTREL_OK) << Describe(*decoded);
			EXPECT_EQ(vestrel_result_count(decoded->get()), 0u);
			EXPECT_STREQ(vestrel_result_reason(decoded->get()), "no-symbol") << striped;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Api, ExtremeShape, testing::ValuesIn(ExtremeShapes()),
						 [](const testing::TestParamInfo<Shape>& info) { return info.param.Name(); });

/// A field of `kind` from tools/finder_tiles.py, `size` pixels square.
std::filesystem::path Field(const std::string& kind, int size, int module)
{
	const std::filesystem::path out = TempPath(".png");
	EXPECT_EQ(Run({"python3", (SourceDir() / "tools/finder_tiles.py").string(), kind, std::to_string(size),
				   std::to_string(module), out.string()}),
			  0);
	return out;
}

// The fuzzer's seeds and larger fields: without a bound the 500-pixel field took over 200 s of processor time.
TEST(Api, FieldsOfFinderLikeSquaresEndWithoutASymbol)
{
	std::vector<std::filesystem::path> fields;
	for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "tests/lib/fuzz-corpus"))
		if (entry.path().filename().string().starts_with("finder-"))
			fields.push_back(entry.path());
	ASSERT_EQ(fields.size(), 5u);
	fields.push_back(Field("qr-finder", 500, 1));
	fields.push_back(Field("qr-finder", 1000, 2));
	fields.push_back(Field("dm-frame", 500, 2));
	for (const auto& field : fields) {
		const Decoded decoded =
			Call([&](vestrel_result** r) { return vestrel_decode_file(nullptr, field.c_str(), r); });
		EXPECT_EQ(decoded.status, VESTREL_OK) << field;
		EXPECT_EQ(vestrel_result_count(decoded.get()), 0u) << field;
		EXPECT_STREQ(vestrel_result_reason(decoded.get()), "no-symbol") << field;
	}
}

} // namespace
