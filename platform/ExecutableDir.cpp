/*
 * Asks /proc and the dynamic loader for a path and returns its folder, or an empty path on
 * failure.
 */
#include "ExecutableDir.h"

#include <dlfcn.h>

namespace vestrel {

std::filesystem::path ExecutableDir()
{
	std::error_code error;
	const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
	if (error || !exe.is_absolute())
		return {};
	return exe.parent_path();
}

std::filesystem::path LibraryDir(const void* address)
{
	Dl_info info{};
	if (dladdr(address, &info) == 0 || !info.dli_fname)
		return {};
	const std::filesystem::path file(info.dli_fname);
	std::error_code error;
	// A relative name skips canonical, which would resolve it against the working directory, and
	// fails the check below.
	const std::filesystem::path real = file.is_absolute() ? std::filesystem::canonical(file, error) : file;
	if (error || !real.is_absolute())
		return {};
	return real.parent_path();
}

} // namespace vestrel
