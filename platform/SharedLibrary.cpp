/*
 * Wraps dlopen, dlsym and dlclose around one handle that moves between owners. Failed loads leave
 * the handle null, and look-ups on it then give null. LastError fetches the loader's message.
 */
#include "SharedLibrary.h"

#include <dlfcn.h>
#include <utility>

namespace vestrel {

SharedLibrary::SharedLibrary(const std::filesystem::path& file)
{
	if (file.empty())
		return;
	std::error_code error;
	// A name with a slash makes dlopen take the file as given: no library search path is consulted.
	const std::filesystem::path absolute = std::filesystem::absolute(file, error);
	// RTLD_NOW makes an unresolved function fail here instead of at its first call.
	if (!error)
		m_handle = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
}

SharedLibrary SharedLibrary::System(const char* soname)
{
	SharedLibrary library;
	library.m_handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
	return library;
}

std::string SharedLibrary::LastError()
{
	// dlerror clears the message it returns, so a second call in a row gives an empty string.
	const char* error = dlerror();
	return error ? error : "";
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
	if (this != &other) {
		// Holds the old handle until the block ends, then unloads it.
		SharedLibrary old(std::move(*this));
		m_handle = std::exchange(other.m_handle, nullptr);
	}
	return *this;
}

SharedLibrary::~SharedLibrary()
{
	if (m_handle)
		dlclose(m_handle);
}

void* SharedLibrary::Address(const char* name) const
{
	return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace vestrel
