#pragma once
// A loaded shared library, for the two plug-ins: unloaded when its owner lets it go.

#include <filesystem>

namespace vestrel {

/// Owns one dlopen handle, or none. Loads only by absolute path, so neither the working directory
/// nor the library search path can substitute another file.
class SharedLibrary
{
public:
	SharedLibrary() = default;
	/// Loads `file` (made absolute first); empty when it cannot be loaded.
	explicit SharedLibrary(const std::filesystem::path& file);
	SharedLibrary(SharedLibrary&& other) noexcept;
	SharedLibrary& operator=(SharedLibrary&& other) noexcept;
	SharedLibrary(const SharedLibrary&) = delete;
	SharedLibrary& operator=(const SharedLibrary&) = delete;
	~SharedLibrary();

	/// The exported symbol `name` as a `Fn`, or null when absent or nothing is loaded.
	template <typename Fn>
	Fn Symbol(const char* name) const
	{
		return reinterpret_cast<Fn>(Address(name));
	}

	explicit operator bool() const { return m_handle != nullptr; }
	bool operator==(std::nullptr_t) const { return m_handle == nullptr; }

private:
	void* Address(const char* name) const;

	void* m_handle = nullptr;
};

} // namespace vestrel
