// libFuzzer entry: any bytes through every text conversion, checking that what comes out is always
// well-formed text that converts back and forth unchanged.

#include "decode/TextConversion.h"
#include "pdf417/Pdf417Reader.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition)
{
	if (!condition)
		std::abort();
}

// Well-formed UTF-16: re-encoding and decoding again gives the same text.
void CheckWellFormed(const std::u16string& text)
{
	Check(vestrel::Utf8ToWide(vestrel::WideToUtf8(text)) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
	const std::string_view bytes(reinterpret_cast<const char*>(data), size);
	const std::string_view text = bytes.substr(0, bytes.find('\0'));

	const std::u16string wide = vestrel::Utf8ToWide(bytes);
	CheckWellFormed(wide);
	// Where nothing was replaced, the input was valid UTF-8 and comes back byte for byte.
	if (wide.find(u'\uFFFD') == std::u16string::npos)
		Check(vestrel::WideToUtf8(wide) == text);
	Check(wide.size() <= text.size());

	// One code page per input keeps the runs fast; the input's length picks it.
	static const char* const kCodePages[] = {"GB18030", "BIG5", "CP932", "CP949", "CP1252", "CP1255", "CP1258"};
	const std::u16string ansi = vestrel::AnsiToWide(bytes, kCodePages[size % std::size(kCodePages)]);
	CheckWellFormed(ansi);
	Check(ansi.find(u'\0') == std::u16string::npos);

	// Auto mode: well-formed UTF-8 as it is, anything else byte for byte as ISO-8859-1.
	const std::u16string guessed = vestrel::DecodedBytesToWholeText(text, vestrel::TextMode::Auto);
	CheckWellFormed(guessed);
	if (vestrel::IsUtf8(text))
		Check(guessed == wide);
	else
		Check(guessed.size() == text.size()); // one character per byte

	// The same bytes split in two runs under declared sets (UTF-16 and UTF-32 included): never a
	// failure, and well-formed up to its first U+0000.
	static const int kEcis[] = {3, 20, 25, 26, 27, 29, 34, 899, -1};
	const std::size_t half = size / 2;
	const std::vector<vestrel::pdf417::TextSegment> segments = {
		{kEcis[size % std::size(kEcis)], std::string(bytes.substr(0, half))},
		{kEcis[(size / 3) % std::size(kEcis)], std::string(bytes.substr(half))},
	};
	const std::u16string whole = vestrel::SegmentsToWholeText(segments, vestrel::TextMode::Auto);
	CheckWellFormed(whole.substr(0, whole.find(u'\0')));

	// The command line's whole text of undeclared bytes: every byte, not cut at a zero.
	const std::u16string allBytes = vestrel::DecodedBytesToWholeText(bytes, vestrel::TextMode::Auto);
	std::u16string utf8;
	if (vestrel::DecodeUtf8(bytes, &utf8))
		Check(allBytes == utf8);
	else
		Check(allBytes.size() == bytes.size());
	return 0;
}
