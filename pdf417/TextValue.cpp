/*
 * Looks one text value up in a sub-mode table and applies the latch or shift it may hold.
 */
#include "pdf417/TextValue.h"

namespace vestrel::pdf417 {

int TextValue(int value, SubMode& subMode, std::optional<SubMode>& shift)
{
	if (value < 0 || value >= 30)
		return -1;
	const SubMode table = shift.value_or(subMode);
	// Cleared before the entry is applied, so a shift covers one value only.
	shift.reset();
	const TextEntry entry = g_textTables[static_cast<std::size_t>(table)][static_cast<std::size_t>(value)];
	switch (entry.action) {
	case TextAction::Character:
		return entry.value;
	case TextAction::Latch:
		subMode = static_cast<SubMode>(entry.value);
		return -1;
	case TextAction::Shift:
		shift = static_cast<SubMode>(entry.value);
		return -1;
	}
	return -1;
}

} // namespace vestrel::pdf417
