// The search runs decode's stages in its own order: the five attempts, with --try-rotate the five again on the
// turned picture, and only then the thorough stage on the upright picture; every attempt known by number and name.

#include "decode/StillAttempts.h"
#include "decode/ThoroughStage.h"
#include "search/FindSymbols.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

/// One attempt as the search should report it.
struct Expected
{
	int rotation;
	int number;
	std::string_view name;
	uint32_t width; ///< of the grey image read
};

std::vector<Expected> Five(int rotation, uint32_t width)
{
	std::vector<Expected> five;
	for (int number = 0; number < vestrel::kStillAttempts; ++number)
		five.push_back({rotation, number, {}, number == 1 ? width : 0});
	return five;
}

} // namespace

TEST(SearchStages, TurnedFiveComeBetweenTheUprightFiveAndTheThoroughStage)
{
	constexpr uint32_t kWidth = 120;
	constexpr uint32_t kHeight = 80;
	std::vector<Expected> thorough;
	int number = vestrel::kStillAttempts;
	for (const vestrel::ThoroughAttempt& attempt : vestrel::ThoroughAttempts(kWidth, kHeight))
		thorough.push_back({0, number++, attempt.name, 0});
	struct Case
	{
		bool tryRotate;
		bool thorough;
		std::vector<std::vector<Expected>> stages;
	};
	const Case cases[] = {
		{false, false, {Five(0, kWidth)}},
		{false, true, {Five(0, kWidth), thorough}},
		{true, false, {Five(0, kWidth), Five(90, kHeight)}},
		{true, true, {Five(0, kWidth), Five(90, kHeight), thorough}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(c.tryRotate ? "turned" : "upright") + (c.thorough ? ", thorough" : ""));
		vestrel::SearchOptions options;
		options.tryRotate = c.tryRotate;
		options.decode.choices.thorough = c.thorough;
		// A picture without a symbol runs every attempt there is.
		const vestrel::SearchResult result =
			vestrel::FindSymbols(vestrel::kit::Picture::Create(kWidth, kHeight), options);
		EXPECT_TRUE(result.symbols.empty());
		std::vector<Expected> expected;
		for (const std::vector<Expected>& stage : c.stages)
			expected.insert(expected.end(), stage.begin(), stage.end());
		ASSERT_EQ(result.attempts.size(), expected.size());
		for (std::size_t i = 0; i < expected.size(); ++i) {
			const vestrel::AttemptTrace& trace = result.attempts[i];
			EXPECT_EQ(trace.rotation, expected[i].rotation) << i;
			EXPECT_EQ(trace.report.number, expected[i].number) << i;
			EXPECT_EQ(trace.report.name, expected[i].name) << i;
			if (expected[i].width) {
				EXPECT_EQ(trace.report.width, expected[i].width) << i;
			}
		}
	}
}
