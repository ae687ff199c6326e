#include "ExecutableDir.h"

namespace vestrel {

std::filesystem::path ExecutableDir()
{
	std::error_code error;
	const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
	if (error || !exe.is_absolute())
		return {};
	return exe.parent_path();
}

} // namespace vestrel
