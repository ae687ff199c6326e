// libFuzzer entry: any bytes as a decoded text or a file name on their way out, checking that a terminal
// never gets a character it acts on, that a line never breaks where one file's result should stay on one
// line, that a pipe gets the bytes as they are, and that JSON strings stay one well-formed line.

#include "cli/Base64.h"
#include "cli/Json.h"
#include "platform/TerminalText.h"
#include "platform/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition)
{
	if (!condition)
		std::abort();
}

// What a terminal would act on: C0 but tab and newline, DEL and C1, bidi controls, line and paragraph separators.
bool ActsOnTerminal(char16_t c)
{
	return (c < 0x20 && c != u'\t' && c != u'\n') || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
		   (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

void CheckOut(const std::string& out, vestrel::Escaping escaping)
{
	if (escaping.lineBreaks)
		Check(out.find_first_of("\n\r") == std::string::npos);
	if (escaping.terminal) {
		std::u16string shown;
		Check(vestrel::DecodeUtf8(out, &shown));
		for (const char16_t c : shown)
			Check(!ActsOnTerminal(c));
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
	using vestrel::Escaping;
	const std::string_view bytes(reinterpret_cast<const char*>(data), size);
	std::u16string text;
	vestrel::DecodeUtf8(bytes, &text);
	for (const Escaping escaping : {Escaping{}, Escaping{true, false}, Escaping{false, true}, Escaping{true, true}}) {
		const std::string name = vestrel::EscapeBytes(bytes, escaping);
		const std::string shown = vestrel::EscapeText(text, escaping);
		CheckOut(name, escaping);
		CheckOut(shown, escaping);
		// The bound vestrel_escape_text promises its callers; and one rule for bytes and for text.
		Check(name.size() <= 4 * size);
		if (vestrel::IsUtf8(bytes))
			Check(name == shown);
		if (!escaping.terminal && !escaping.lineBreaks) {
			Check(name == bytes);
			Check(shown == vestrel::WideToUtf8(text));
		}
	}
	const std::string json = vestrel::cli::JsonString(bytes);
	Check(json.find_first_of("\n\r") == std::string::npos);
	CheckOut(json, {.terminal = true});
	Check(vestrel::cli::Base64(bytes).size() == (size + 2) / 3 * 4);
	return 0;
}
