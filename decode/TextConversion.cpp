#include "TextConversion.h"

#include "CodePage.h"

#include "pdf417/Pdf417Reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <iconv.h>
#include <iterator>
#include <system_error>

namespace vestrel {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

std::string_view UpToZero(std::string_view bytes)
{
	return bytes.substr(0, bytes.find('\0'));
}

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

// Every byte is the code point of the same value.
std::u16string Latin1ToWide(std::string_view bytes)
{
	std::u16string out(bytes.size(), u'\0');
	std::transform(bytes.begin(), bytes.end(), out.begin(), [](char b) { return char16_t(uint8_t(b)); });
	return out;
}

// Undeclared bytes, all of them, by the mode.
std::u16string UndeclaredToWide(std::string_view bytes, TextMode mode)
{
	if (mode == TextMode::Ansi)
		return CharsetToWide(bytes, LegacyCodePage());
	std::u16string out;
	const bool wellFormed = DecodeUtf8(bytes, &out);
	return wellFormed || mode == TextMode::Utf8 ? out : Latin1ToWide(bytes);
}

struct EciCharsetEntry
{
	int eci;
	std::string_view charset;
};

// The AIM ECI registry's character sets, as iconv names them. Shift_JIS and EUC-KR are read as their
// Windows supersets, which is what symbols carry in practice (CP932 also keeps 0x5C a backslash, as
// in URLs); GB 2312 as GB18030, its superset.
constexpr EciCharsetEntry kEciCharsets[] = {
	{0, "CP437"},        {1, "ISO-8859-1"},   {2, "CP437"},        {3, "ISO-8859-1"},   {4, "ISO-8859-2"},
	{5, "ISO-8859-3"},   {6, "ISO-8859-4"},   {7, "ISO-8859-5"},   {8, "ISO-8859-6"},   {9, "ISO-8859-7"},
	{10, "ISO-8859-8"},  {11, "ISO-8859-9"},  {12, "ISO-8859-10"}, {13, "ISO-8859-11"}, {15, "ISO-8859-13"},
	{16, "ISO-8859-14"}, {17, "ISO-8859-15"}, {18, "ISO-8859-16"}, {20, "CP932"},       {21, "CP1250"},
	{22, "CP1251"},      {23, "CP1252"},      {24, "CP1256"},      {25, "UTF-16BE"},    {26, "UTF-8"},
	{27, "ASCII"},       {28, "BIG5"},        {29, "GB18030"},     {30, "CP949"},       {31, "GBK"},
	{32, "GB18030"},     {33, "UTF-16LE"},    {34, "UTF-32BE"},    {35, "UTF-32LE"},    {170, "ASCII"},
};

} // namespace

std::u16string AnsiToWide(std::string_view bytes)
{
	return AnsiToWide(bytes, LegacyCodePage());
}

std::u16string AnsiToWide(std::string_view bytes, const std::string& codePage)
{
	return CharsetToWide(UpToZero(bytes), codePage);
}

std::u16string CharsetToWide(std::string_view bytes, const std::string& codePage)
{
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

std::u16string DecodedBytesToWholeText(std::string_view bytes, TextMode mode)
{
	return UndeclaredToWide(bytes, mode);
}

std::string_view EciCharset(int eci)
{
	const auto* found = std::find_if(std::begin(kEciCharsets), std::end(kEciCharsets),
									 [eci](const EciCharsetEntry& entry) { return entry.eci == eci; });
	return found != std::end(kEciCharsets) ? found->charset : std::string_view();
}

std::u16string SegmentsToWholeText(const std::vector<pdf417::TextSegment>& segments, TextMode mode)
{
	std::u16string text;
	for (const pdf417::TextSegment& segment : segments) {
		const std::string_view charset = EciCharset(segment.eci);
		if (charset.empty())
			text += UndeclaredToWide(segment.bytes, mode);
		else if (charset == "UTF-8")
			DecodeUtf8(segment.bytes, &text);
		else
			text += CharsetToWide(segment.bytes, std::string(charset));
	}
	return text;
}

} // namespace vestrel
