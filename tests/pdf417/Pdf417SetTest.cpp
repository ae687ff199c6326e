// The own decoder on the project's PDF417 test set: at least the measured count per class, and never a
// wrong text.

#include "Pdf417Set.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(Pdf417Set, PassCountPerClassAndNoWrongText)
{
	const auto entries = pdf417_test::ReadManifest(VESTREL_PDF417_SET);
	ASSERT_FALSE(entries.empty()) << "no set in " << VESTREL_PDF417_SET;
	// Files each class must read. The stroke class is left to the reader library: the stroke joins the
	// bars into one blob, which no bar test accepts.
	const std::map<std::string, int> least = {
		{"blur", 5},     {"bytes", 19}, {"cutstop", 10}, {"eci", 8},     {"eclevel", 15}, {"half", 5},
		{"jpeg", 5},     {"light", 5},  {"macro", 4},    {"noise", 5},   {"onepx", 5},    {"perspective", 5},
		{"quarter", 10}, {"stroke", 0}, {"tilt", 25},    {"upright", 5},
	};
	std::map<std::string, int> right;
	for (const auto& entry : entries) {
		const auto verdict = pdf417_test::Judge(entry, pdf417_test::ReadWithOwnDecoder(entry.file));
		EXPECT_NE(verdict, pdf417_test::Verdict::Wrong) << entry.file;
		right[entry.group] += verdict == pdf417_test::Verdict::Right;
	}
	for (const auto& [group, count] : least)
		EXPECT_GE(right[group], count) << group;
}

} // namespace
