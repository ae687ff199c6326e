#include "pdf417/RunWalker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WalkRuns, HandsOnAlternatingRunsAlongTheRoundedSteps)
{
	// One picture row ('#' black), walked along x by StepLine as the tolerant reading walks its lines.
	struct Case
	{
		std::string row;
		double from, to;
		std::size_t stopAfter; // onRun returns false on this call; 0 for never
		std::vector<unsigned int> runs;
		int visited;
	};
	const Case cases[] = {
		{"..###.", 0, 5, 0, {0, 2, 3, 1}, 6}, // a white start: the black run first, of 0
		{"#..#", 0, 3, 0, {1, 2, 1}, 4},
		{"##..#", 0, 9, 0, {2, 2, 1}, 5}, // the border ends the walk, the last open run still counts
		{"##..#", 4, -3, 0, {1, 2, 2}, 5},
		{"#", 0, 9, 0, {1}, 1},
		{".", 0, 9, 0, {0, 1}, 1},
		{"##..#", -0.5, 4, 0, {}, 0},  // -0.5 rounds to -1: nothing inside, not even the leading 0
		{"#.#.#", 0, 4, 2, {1, 1}, 3}, // stopped: the walk ends there and no open run follows
		{".#", 0, 1, 1, {0}, 1},       // stopped on the leading 0
	};
	for (const Case& c : cases) {
		std::vector<unsigned char> image;
		for (const char pixel : c.row)
			image.push_back(pixel == '#' ? 1 : 0);
		const int width = static_cast<int>(image.size());
		std::vector<unsigned int> runs;
		int visited = 0;
		vestrel::pdf417::WalkRuns(
			image.data(), image.size(),
			[&](auto&& visit) {
				vestrel::pdf417::StepLine({c.from, 0}, {c.to, 0}, width, 1, [&](int x, int y) {
					++visited;
					return visit(x, y);
				});
			},
			[&](unsigned int length) {
				runs.push_back(length);
				return runs.size() != c.stopAfter;
			});
		EXPECT_EQ(runs, c.runs) << c.row << " from " << c.from << " to " << c.to;
		EXPECT_EQ(visited, c.visited) << c.row << " from " << c.from << " to " << c.to;
	}
}

} // namespace
