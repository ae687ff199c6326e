#pragma once
// A loaded shared library, for the two plug-ins and the picture-format libraries: unloaded when its owner lets it go.

#include <filesystem>
#include <string>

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

	/// Loads an installed system library by its soname (`libtiff.so.6`) from the loader's usual places, for
	/// what only some runs need. It stays loaded for the rest of the process even when this handle goes, so
	/// that a worker still inside it at exit cannot lose its code. Empty when it cannot be loaded.
	static SharedLibrary System(const char* soname);

	/// Why the last load or symbol look-up on this thread failed, as the loader says it; empty when it did not.
	static std::string LastError();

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
