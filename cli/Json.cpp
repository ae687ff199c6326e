#include "Json.h"

#include "platform/Utf8.h"

#include <charconv>
#include <cmath>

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
	// Round trip through UTF-16 so that what is written is always well-formed UTF-8.
	const std::string clean = WideToUtf8(Utf8ToWide(utf8));
	std::string out = "\"";
	for (const char c : clean) {
		switch (c) {
		case '"':
			out += "\\\"";
			break;
		case '\\':
			out += "\\\\";
			break;
		case '\n':
			out += "\\n";
			break;
		case '\r':
			out += "\\r";
			break;
		case '\t':
			out += "\\t";
			break;
		case '\b':
			out += "\\b";
			break;
		case '\f':
			out += "\\f";
			break;
		default:
			if (static_cast<unsigned char>(c) < 0x20) {
				static constexpr char kHex[] = "0123456789abcdef";
				out += "\\u00";
				out += kHex[(c >> 4) & 0xF];
				out += kHex[c & 0xF];
			} else {
				out += c;
			}
		}
	}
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
	}
	return members;
}

std::string Head(std::string_view file, std::string_view status, FailureReason reason)
{
	const std::string name = reason == FailureReason::None ? "null" : JsonString(ReasonName(reason));
	return "{\"file\":" + JsonString(file) + ",\"status\":" + JsonString(status) + ",\"reason\":" + name;
}

} // namespace

std::string JsonLine(std::string_view file, std::string_view status, const SearchResult& search)
{
	const std::vector<FoundSymbol>& symbols = search.symbols;
	return Head(file, status, search.failure.reason) + "," +
		   SymbolMembers(symbols.empty() ? nullptr : &symbols.front()) + "}";
}

std::string JsonAllLine(std::string_view file, std::string_view status, const SearchResult& search)
{
	const std::vector<FoundSymbol>& symbols = search.symbols;
	std::string line = Head(file, status, search.failure.reason) + ",\"symbols\":[";
	for (std::size_t i = 0; i < symbols.size(); ++i)
		line += (i ? ",{" : "{") + SymbolMembers(&symbols[i]) + "}";
	return line + "]}";
}

std::string JsonErrorLine(std::string_view file, FailureReason reason, std::string_view message)
{
	return Head(file, "error", reason) + ",\"error\":" + JsonString(message) + "}";
}

} // namespace vestrel::cli
