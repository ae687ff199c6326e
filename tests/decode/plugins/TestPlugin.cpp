// A doDecode.so for tests. Every call appends "width height" to the file named by
// VESTREL_PLUGIN_LOG, so that tests can count calls and see the sizes handed over; the digest kind
// adds a hash of the grey image and always fails, so that every attempt's input is logged.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#ifndef PLUGIN_NO_ENTRY
namespace {

void LogCall(unsigned int width, unsigned int height, [[maybe_unused]] const unsigned char* grey)
{
	const char* log = std::getenv("VESTREL_PLUGIN_LOG");
	if (!log)
		return;
	if (std::FILE* f = std::fopen(log, "a")) {
#if defined(PLUGIN_DIGEST)
		unsigned long long hash = 0xcbf29ce484222325ull; // FNV-1a
		for (std::size_t i = 0; i < std::size_t{width} * height; ++i)
			hash = (hash ^ grey[i]) * 0x100000001b3ull;
		std::fprintf(f, "%u %u %016llx\n", width, height, hash);
#else
		std::fprintf(f, "%u %u\n", width, height);
#endif
		std::fclose(f);
	}
}

} // namespace

extern "C" __attribute__((visibility("default"))) unsigned char* doDecode(unsigned char* pbuf, unsigned int width,
																		  unsigned int height, unsigned int& nResultLen)
{
	LogCall(width, height, pbuf);
#if defined(PLUGIN_NULL) || defined(PLUGIN_DIGEST)
	(void)pbuf;
	nResultLen = 5;
	return nullptr;
#elif defined(PLUGIN_EMPTY)
	(void)pbuf;
	(void)nResultLen; // left as the caller set it: 0
	static unsigned char nothing[] = "ignored";
	return nothing;
#elif defined(PLUGIN_ZERO_INSIDE)
	(void)pbuf;
	static unsigned char bytes[] = {'a', 'b', 'c', 0, 'd', 'e', 'f'};
	nResultLen = sizeof bytes;
	return bytes;
#elif defined(PLUGIN_SLOW)
	// A reader that takes its time and finds nothing: each attempt lasts 300 ms.
	(void)pbuf;
	(void)nResultLen;
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	return nullptr;
#elif defined(PLUGIN_ECHO)
	// "width×height first last": the size and the first and last grey bytes, to show the row order.
	static thread_local std::string text;
	const std::size_t size = std::size_t{width} * height;
	text = std::to_string(width) + "x" + std::to_string(height);
	if (size > 0)
		text += " " + std::to_string(pbuf[0]) + " " + std::to_string(pbuf[size - 1]);
	nResultLen = unsigned(text.size());
	return reinterpret_cast<unsigned char*>(text.data());
#endif
}
#else
extern "C" __attribute__((visibility("default"))) int notTheEntryPoint()
{
	return 0;
}
#endif
