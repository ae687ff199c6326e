// A doDecode.so for tests. Every call appends "width height" to the file named by
// VESTREL_PLUGIN_LOG, so that tests can count calls and see the sizes handed over.

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef PLUGIN_NO_ENTRY
namespace {

void LogCall(unsigned int width, unsigned int height)
{
	const char* log = std::getenv("VESTREL_PLUGIN_LOG");
	if (!log)
		return;
	if (std::FILE* f = std::fopen(log, "a")) {
		std::fprintf(f, "%u %u\n", width, height);
		std::fclose(f);
	}
}

} // namespace

extern "C" __attribute__((visibility("default"))) unsigned char* doDecode(unsigned char* pbuf, unsigned int width,
																		  unsigned int height, unsigned int& nResultLen)
{
	LogCall(width, height);
#if defined(PLUGIN_NULL)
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
extern "C" __attribute__((visibility("default"))) int notTheEntryPoint() { return 0; }
#endif
