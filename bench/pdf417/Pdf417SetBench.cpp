// Reading rates of the own PDF417 decoder on the project's test set, per class:
//   pdf417_set_bench SETDIR   (SETDIR made by tools/make_pdf417_set.sh)

#include "../../tests/pdf417/Pdf417Set.h"

#include <chrono>
#include <cstdio>
#include <map>

int main(int argc, char** argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s SETDIR\n", argv[0]);
		return 2;
	}
	const auto entries = pdf417_test::ReadManifest(argv[1]);
	if (entries.empty()) {
		std::fprintf(stderr, "no manifest.tsv in %s\n", argv[1]);
		return 1;
	}
	struct Tally
	{
		int files = 0, right = 0, wrong = 0;
	};
	std::map<std::string, Tally> tallies;
	Tally total;
	const auto begin = std::chrono::steady_clock::now();
	for (const auto& entry : entries) {
		const auto verdict = pdf417_test::Judge(entry, pdf417_test::ReadWithOwnDecoder(entry.file));
		// Each file counts in its class and in the total; operator[] starts a new class at zero. A
		// verdict that is neither right nor wrong adds to files alone, so 10 files with 7 right
		// and 1 wrong leave 2 such.
		for (Tally* t : {&tallies[entry.group], &total}) {
			++t->files;
			t->right += verdict == pdf417_test::Verdict::Right;
			t->wrong += verdict == pdf417_test::Verdict::Wrong;
		}
		if (verdict == pdf417_test::Verdict::Wrong)
			std::printf("wrong: %s\n", entry.file.filename().c_str());
	}
	// Covers the whole loop, judging and the printing of wrong files included, but not reading the
	// manifest.
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
	std::printf("%-12s %6s %6s %6s\n", "class", "files", "right", "wrong");
	// The map keeps classes sorted by name, so two runs list them in the same order.
	for (const auto& [group, t] : tallies)
		std::printf("%-12s %6d %6d %6d\n", group.c_str(), t.files, t.right, t.wrong);
	std::printf("%-12s %6d %6d %6d   (%.2f s)\n", "all", total.files, total.right, total.wrong, seconds);
	return 0;
}
