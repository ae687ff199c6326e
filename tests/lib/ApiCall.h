#pragma once
// Owning wrappers over the C API's objects for the tests, and readers of a result's fields.

#include "vestrel/vestrel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace api_test {

/// A decode call's status and its result, freed with it.
struct Decoded
{
	vestrel_status status = VESTREL_OK;
	std::unique_ptr<vestrel_result, void (*)(vestrel_result*)> result{nullptr, vestrel_result_free};
	const vestrel_result* get() const { return result.get(); }
};

/// Runs one decode call with a fresh result pointer.
inline Decoded Call(const std::function<vestrel_status(vestrel_result**)>& call)
{
	Decoded decoded;
	vestrel_result* raw = nullptr;
	decoded.status = call(&raw);
	decoded.result.reset(raw);
	return decoded;
}

/// Options freed at the end of the scope.
class Options
{
public:
	vestrel_options* get() const { return m_options.get(); }

private:
	std::unique_ptr<vestrel_options, void (*)(vestrel_options*)> m_options{vestrel_options_new(), vestrel_options_free};
};

inline std::string Text(const Decoded& decoded, std::size_t index)
{
	std::size_t size = 0;
	const char* text = vestrel_result_text(decoded.get(), index, &size);
	return text ? std::string(text, size) : std::string();
}

inline std::vector<float> Points(const Decoded& decoded, std::size_t index)
{
	std::size_t count = 0;
	const float* points = vestrel_result_points(decoded.get(), index, &count);
	return points ? std::vector<float>(points, points + 2 * count) : std::vector<float>();
}

/// Status, reason and detail for failure messages.
inline std::string Describe(const Decoded& decoded)
{
	const char* reason = vestrel_result_reason(decoded.get());
	const char* detail = vestrel_result_detail(decoded.get());
	return std::string(vestrel_status_name(decoded.status) ? vestrel_status_name(decoded.status) : "?") + " " +
		   (reason ? reason : "-") + " " + (detail ? detail : "-");
}

} // namespace api_test
