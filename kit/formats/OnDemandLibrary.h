#pragma once
// A picture-format library loaded when the first file of its format is read, not at every start: linked, the five
// format libraries and what they pull in cost each run of vestrel-cli more processor time and memory than the
// decoding of a small picture, and most runs read one format or none of them.

#include "platform/SharedLibrary.h"

#include <string>

namespace vestrel::kit::formats {

/// A library and the functions taken from it: `Functions` is a struct of function pointers whose
/// `Resolve(const SharedLibrary&)` fills them and returns the name of the first one missing, or nothing.
template <typename Functions>
struct OnDemandLibrary
{
	SharedLibrary library;
	Functions functions{};
	std::string error; ///< why the library cannot be used, for the reader's message; empty when it can
};

/// Takes the exported function `name` into `slot`; false when the library lacks it.
template <typename Fn>
bool Take(const SharedLibrary& library, Fn& slot, const char* name)
{
	slot = library.Symbol<Fn>(name);
	return slot != nullptr;
}

/// Inside a `Resolve`: takes the function of that name into the member of that name, or returns the name.
#define VESTREL_TAKE(name)                                                                                             \
	if (!Take(library, name, #name))                                                                                   \
		return #name;

/// The library `soname` (a Debian 12 package's), loaded and resolved by the first call of the process, whichever
/// thread makes it; later calls only look. It stays loaded until the process ends.
template <typename Functions>
const OnDemandLibrary<Functions>& LoadOnDemand(const char* soname)
{
	static const OnDemandLibrary<Functions> loaded = [soname] {
		OnDemandLibrary<Functions> result;
		result.library = SharedLibrary::System(soname);
		if (!result.library) {
			result.error = std::string(soname) + " cannot be loaded (" + SharedLibrary::LastError() + ")";
			return result;
		}
		if (const std::string missing = result.functions.Resolve(result.library); !missing.empty())
			result.error = std::string(soname) + " lacks " + missing;
		return result;
	}();
	return loaded;
}

} // namespace vestrel::kit::formats
