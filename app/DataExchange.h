#pragma once
// The dialog data exchange routines: one control and one member, in one direction.

#include <QString>

class QComboBox;
class QWidget;

namespace vestrel {

/// Text of an edit box or a static text with a string member.
void DDX_Text(bool save, QWidget* control, QString& value);
/// Tick of a check box with a flag member.
void DDX_Check(bool save, QWidget* control, bool& value);
/// Combo box string: saving reads the edit field; loading selects the first entry that begins with
/// the text (ignoring case, as the Windows combo box matches) or, when none does, sets the edit field.
void DDX_CBString(bool save, QWidget* control, QString& value);
/// Binds a combo box member to its control the first time.
void DDX_Control(QWidget* control, QComboBox*& member);

} // namespace vestrel
