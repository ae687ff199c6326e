#include "Json.h"

#include "decode/TextConversion.h"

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
		case '"': out += "\\\""; break;
		case '\\': out += "\\\\"; break;
		case '\n': out += "\\n"; break;
		case '\r': out += "\\r"; break;
		case '\t': out += "\\t"; break;
		case '\b': out += "\\b"; break;
		case '\f': out += "\\f"; break;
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

std::string JsonLine(std::string_view file, std::string_view status, const StillResult& result)
{
	std::string line = "{\"file\":" + JsonString(file);
	line += ",\"status\":" + JsonString(status);
	line += ",\"text\":" + JsonString(WideToUtf8(result.outcome.text));
	line += ",\"attempt\":";
	line += result.attempt >= 0 ? std::to_string(result.attempt) : "null";
	line += ",\"points\":[";
	bool first = true;
	for (const MarkedPoint& point : result.outcome.points) {
		line += first ? "[" : ",[";
		first = false;
		AppendNumber(line, point.x);
		line += ',';
		AppendNumber(line, point.y);
		line += ']';
	}
	line += "]}";
	return line;
}

} // namespace vestrel::cli
