// A doDecode.so that "decodes" every picture into a text naming its size, so a test can tell
// that the plug-in, not the built-in engines, answered and which scale it saw first.

#include <string>

extern "C" unsigned char* doDecode(unsigned char*, unsigned int width, unsigned int height, unsigned int& nResultLen)
{
	static thread_local std::string text;
	if (width == 0 || height == 0)
		return nullptr;
	text = "plug-in " + std::to_string(width) + "x" + std::to_string(height);
	nResultLen = static_cast<unsigned int>(text.size());
	return reinterpret_cast<unsigned char*>(text.data());
}
