// Eight threads decoding different pictures at once through the C API, each with its own options and
// results: every one gets its own picture's text (run under ThreadSanitizer too).

#include "ApiCall.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <thread>

using namespace testing_support;
using namespace api_test;

namespace {

TEST(ApiThreads, EightThreadsDecodeTheirOwnPictures)
{
	constexpr int kThreads = 8;
	constexpr int kRounds = 3;
	std::vector<std::vector<unsigned char>> pictures;
	std::vector<std::string> texts;
	for (int i = 0; i < kThreads; ++i) {
		texts.push_back("thread " + std::to_string(i) + " text");
		// Alternating symbologies, so that the threads run both the own PDF417 stage and the reader library.
		const std::string symbology = i % 2 ? "55" : "58";
		pictures.push_back(ReadFile(Zint({"-b", symbology, "--scale=2", "-d", texts.back()}, TempPath(".png"))));
	}
	std::vector<std::vector<std::string>> seen(kThreads);
	std::vector<std::thread> threads;
	for (int i = 0; i < kThreads; ++i)
		threads.emplace_back([&, i] {
			Options options;
			vestrel_options_set_all(options.get(), i % 3 == 0);
			for (int round = 0; round < kRounds; ++round) {
				const auto& bytes = pictures[std::size_t(i)];
				const Decoded decoded = Call([&](vestrel_result** r) {
					return vestrel_decode_memory(options.get(), bytes.data(), bytes.size(), r);
				});
				seen[std::size_t(i)].push_back(decoded.status == VESTREL_OK ? Text(decoded, 0) : Describe(decoded));
			}
		});
	for (std::thread& thread : threads)
		thread.join();
	for (int i = 0; i < kThreads; ++i)
		EXPECT_EQ(seen[std::size_t(i)], std::vector<std::string>(kRounds, texts[std::size_t(i)])) << "thread " << i;
}

} // namespace
