#include "AttemptLog.h"

#include <charconv>

namespace vestrel::cli {

namespace {

std::string Scale(double scale)
{
	// As a float, so that 0.8 is written 0.8 and not as the double it widens to.
	char buffer[32];
	const auto end = std::to_chars(buffer, buffer + sizeof buffer, float(scale)).ptr;
	return "x" + std::string(buffer, end);
}

} // namespace

std::string ReasonLine(const Failure& failure)
{
	std::string line(ReasonText(failure.reason));
	if (!failure.detail.empty())
		line += " (" + failure.detail + ")";
	return line;
}

std::vector<std::string> AttemptLines(const SearchResult& search)
{
	std::vector<std::string> lines;
	std::size_t decoded = 0; // the symbols found so far: a successful attempt reports the next one
	for (const AttemptTrace& trace : search.attempts) {
		const AttemptReport& report = trace.report;
		// The five are numbered as the design counts them; a thorough attempt goes by its name.
		std::string line = report.name.empty() ? "attempt " + std::to_string(report.number + 1) + " ("
											   : std::string(report.name) + " (";
		line += Scale(report.scale) + ", " + std::to_string(report.width) + "x" + std::to_string(report.height);
		if (trace.rotation)
			line += ", turned " + std::to_string(trace.rotation) + " degrees";
		if (trace.pass)
			line +=
				", with " + std::to_string(trace.pass) + (trace.pass == 1 ? " symbol" : " symbols") + " painted over";
		line += "): ";
		if (!report.failure) {
			const std::string& format = decoded < search.symbols.size() ? search.symbols[decoded].format : "";
			line += format.empty() ? "decoded" : "decoded " + format;
			++decoded;
		} else if (!report.refused.empty()) {
			line += "text refused (" + report.refused + ")";
		} else {
			line += ReasonLine(report.failure);
		}
		lines.push_back(std::move(line));
	}
	return lines;
}

} // namespace vestrel::cli
