#include "Json.h"

#include "Base64.h"

#include "platform/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vestrel::cli {

namespace {

void AppendNumber(std::string& out, float value)
{
	if (!std::isfinite(value)) {
		out += "null";
		return;
	}
	char buffer[32];
	const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
	out.append(buffer, end);
}

} // namespace

std::string JsonString(std::string_view utf8)
{
	// Through UTF-16, all of it, zeros too, so that what is written is always well-formed UTF-8.
	std::u16string text;
	DecodeUtf8(utf8, &text);
	std::string out = "\"";
	std::size_t plain = 0; // start of the run not yet written
	for (std::size_t i = 0; i < text.size(); ++i) {
		const char16_t c = text[i];
		const char* named = c == u'"'    ? "\\\""
							: c == u'\\' ? "\\\\"
							: c == u'\n' ? "\\n"
							: c == u'\r' ? "\\r"
							: c == u'\t' ? "\\t"
							: c == u'\b' ? "\\b"
							: c == u'\f' ? "\\f"
										 : nullptr;
		// Controls, bidi controls and line separators as \u escapes: the same string to a parser, but
		// inert on a terminal.
		const bool coded = c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
						   (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
		if (!named && !coded)
			continue;
		out += WideToUtf8(std::u16string_view(text).substr(plain, i - plain));
		if (named) {
			out += named;
		} else {
			char escape[8];
			std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
			out += escape;
		}
		plain = i + 1;
	}
	out += WideToUtf8(std::u16string_view(text).substr(plain));
	out += '"';
	return out;
}

namespace {

std::string Number(double value)
{
	std::string out;
	AppendNumber(out, float(value));
	return out;
}

/// The members of one symbol, without braces: "format":...,"text":...,...,"points":[...].
std::string SymbolMembers(const FoundSymbol* symbol)
{
	std::string members = "\"format\":" + JsonString(symbol ? symbol->format : "");
	members += ",\"text\":" + JsonString(symbol ? WideToUtf8(symbol->text) : "");
	members += ",\"bytes\":\"" + (symbol ? Base64(symbol->bytes) : "") + "\"";
	// The five attempts by number, as before; a thorough one by its name.
	members += ",\"attempt\":" + (!symbol                ? std::string("null")
								  : symbol->name.empty() ? std::to_string(symbol->attempt)
														 : JsonString(symbol->name));
	members += ",\"scale\":" + (symbol ? Number(symbol->scale) : "null");
	members += ",\"rotation\":" + (symbol ? std::to_string(symbol->rotation) : "null");
	members += ",\"points\":[";
	bool first = true;
	for (const MarkedPoint& point : symbol ? symbol->points : std::vector<MarkedPoint>{}) {
		members += first ? "[" : ",[";
		first = false;
		AppendNumber(members, point.x);
		members += ',';
		AppendNumber(members, point.y);
		members += ']';
	}
	members += "]";
	if (symbol && !symbol->addOn.empty())
		members += ",\"addon\":" + JsonString(symbol->addOn);
	if (symbol && !symbol->parts.empty()) {
		members += ",\"parts\":[";
		for (std::size_t i = 0; i < symbol->parts.size(); ++i)
			members += (i ? "," : "") + std::to_string(symbol->parts[i]);
		members += "]";
	} else if (symbol && symbol->part.index >= 0) {
		members += ",\"part\":" + std::to_string(symbol->part.index + 1);
		members += ",\"of\":" + (symbol->part.count > 0 ? std::to_string(symbol->part.count) : "null");
		// The same place as the library gives it, index from 0, with the id that tells its sequence's parts.
		members += ",\"sequence\":{\"index\":" + std::to_string(symbol->part.index) +
				   ",\"count\":" + (symbol->part.count > 0 ? std::to_string(symbol->part.count) : "null") +
				   ",\"id\":" + (symbol->part.id.empty() ? std::string("null") : JsonString(symbol->part.id)) + "}";
	}
	return members;
}

/// The line's start; `reason` is the reason's name, empty for none.
std::string Head(std::string_view file, std::string_view status, std::string_view reason)
{
	const std::string name = reason.empty() ? "null" : JsonString(reason);
	// A name that is not UTF-8 cannot be written as it is: its bytes come along to find the file by.
	const std::string bytes = IsUtf8(file) ? std::string() : ",\"file_bytes\":\"" + Base64(file) + "\"";
	return "{\"file\":" + JsonString(file) + bytes + ",\"status\":" + JsonString(status) + ",\"reason\":" + name;
}

/// Why a text was refused by a check, when one was: a picture with no symbol found may still have shown one. Absent
/// otherwise, as "addon" is, so that a line without one keeps its members.
std::string Refused(const SearchResult& search)
{
	const std::string refused = LastRefusal(search);
	return refused.empty() ? std::string() : ",\"refused\":" + JsonString(refused);
}

} // namespace

std::string JsonLine(std::string_view file, std::string_view status, const SearchResult& search)
{
	const std::vector<FoundSymbol>& symbols = search.symbols;
	return Head(file, status, ReasonName(search.failure.reason)) + Refused(search) + "," +
		   SymbolMembers(symbols.empty() ? nullptr : &symbols.front()) + "}";
}

std::string JsonAllLine(std::string_view file, std::string_view status, const SearchResult& search)
{
	const std::vector<FoundSymbol>& symbols = search.symbols;
	std::string line = Head(file, status, ReasonName(search.failure.reason)) + Refused(search) + ",\"symbols\":[";
	for (std::size_t i = 0; i < symbols.size(); ++i)
		line += (i ? ",{" : "{") + SymbolMembers(&symbols[i]) + "}";
	return line + "]}";
}

std::string JsonErrorLine(std::string_view file, std::string_view reason, std::string_view message)
{
	return Head(file, "error", reason) + ",\"error\":" + JsonString(message) + "}";
}

} // namespace vestrel::cli
