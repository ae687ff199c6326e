#pragma once
// Every text of the window that a reader of Chinese alone would understand, for the check that
// the English catalog translates them all.

#include <string_view>
#include <vector>

namespace vestrel {

/// The texts of the string table, the dialog templates and the usage text that hold Chinese (code
/// lines, "UTF8" and other pure ASCII texts read the same in every language), each once.
std::vector<std::u16string_view> TranslatableTexts();

} // namespace vestrel
