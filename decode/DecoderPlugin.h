#pragma once
// The optional decoder plug-in doDecode.so, held for one click or one live run.

#include "DecodeOptions.h"

#include "platform/SharedLibrary.h"

#include <filesystem>

namespace vestrel {

/// Owns a loaded doDecode.so and its entry point, or nothing; unloads on destruction.
class DecoderPlugin
{
public:
	DecoderPlugin() = default;
	/// Loads doDecode.so from the running executable's folder (never the working directory or the
	/// search path); empty when the file or its "doDecode" export is missing.
	static DecoderPlugin Load();
	/// Same, from an absolute folder: the library's own, or a test's; empty when the folder is empty.
	static DecoderPlugin LoadFrom(const std::filesystem::path& folder);

	DecoderPlugin(DecoderPlugin&& other) noexcept;
	DecoderPlugin& operator=(DecoderPlugin&& other) noexcept;

	/// The entry point, or null when no plug-in is loaded.
	DoDecodeFn entry() const { return m_entry; }
	explicit operator bool() const { return m_entry != nullptr; }

private:
	SharedLibrary m_module;
	DoDecodeFn m_entry = nullptr;
};

} // namespace vestrel
