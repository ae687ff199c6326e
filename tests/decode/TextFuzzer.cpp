// libFuzzer entry: any bytes through both text conversions, checking that what comes out is always
// well-formed text that converts back and forth unchanged.

#include "decode/TextConversion.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace {

void Check(bool condition)
{
	if (!condition)
		std::abort();
}

// Well-formed UTF-16: re-encoding and decoding again gives the same text.
void CheckWellFormed(const std::u16string& text) { Check(vestrel::Utf8ToWide(vestrel::WideToUtf8(text)) == text); }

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
	return 0;
}
