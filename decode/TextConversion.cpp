#include "TextConversion.h"

#include "CodePage.h"

#include <array>
#include <bit>
#include <cerrno>
#include <iconv.h>
#include <system_error>

namespace vestrel {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

std::string_view UpToZero(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

class IconvHandle
{
public:
	IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
	~IconvHandle()
	{
		if (ok())
			iconv_close(m_cd);
	}
	IconvHandle(const IconvHandle&) = delete;
	IconvHandle& operator=(const IconvHandle&) = delete;
	bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
	iconv_t get() const { return m_cd; }

private:
	iconv_t m_cd;
};

constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

} // namespace

std::u16string AnsiToWide(std::string_view bytes) { return AnsiToWide(bytes, LegacyCodePage()); }

std::u16string AnsiToWide(std::string_view bytes, const std::string& codePage)
{
	bytes = UpToZero(bytes);
	IconvHandle cd(kUtf16Native, codePage.c_str());
	if (!cd.ok())
		throw std::system_error(errno, std::generic_category(), "cannot convert from code page " + codePage);

	std::u16string text;
	text.reserve(bytes.size());
	// Most texts fit in one pass through this buffer; longer ones take several.
	std::array<char16_t, 128> chunk;
	char* in = const_cast<char*>(bytes.data());
	std::size_t inLeft = bytes.size();

	// Input null flushes: stateful code pages (CP1255, CP1258) hold back a character awaiting combining marks.
	auto convert = [&](bool flush) {
		char* out = reinterpret_cast<char*>(chunk.data());
		std::size_t outLeft = sizeof chunk;
		const std::size_t result =
			flush ? iconv(cd.get(), nullptr, nullptr, &out, &outLeft) : iconv(cd.get(), &in, &inLeft, &out, &outLeft);
		const int error = result == std::size_t(-1) ? errno : 0;
		text.append(chunk.data(), (sizeof chunk - outLeft) / sizeof(char16_t));
		return error;
	};
	auto flushAll = [&] {
		int error;
		while ((error = convert(true)) == E2BIG) {
		}
		if (error != 0)
			throw std::system_error(error, std::generic_category(), "conversion from " + codePage + " failed");
	};

	while (inLeft > 0) {
		const int error = convert(false);
		if (error == 0 || error == E2BIG)
			continue;
		if (error != EILSEQ && error != EINVAL)
			throw std::system_error(error, std::generic_category(), "conversion from " + codePage + " failed");
		// A byte the code page does not define, or a sequence cut off at the end: one replacement
		// character, then on with the next byte.
		flushAll();
		text += kReplacement;
		++in;
		--inLeft;
	}
	flushAll();
	return text;
}

std::u16string DecodedBytesToText(std::string_view bytes, bool utf8)
{
	return utf8 ? Utf8ToWide(bytes) : AnsiToWide(bytes);
}

} // namespace vestrel
