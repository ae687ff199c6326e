#include "DataExchange.h"

#include "ReadOnlyTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace vestrel {

namespace {

// A loading exchange leaves a control alone when it already shows the text, as the Windows
// exchange does: the live worker asks for one per frame, and each set would reset the view.
template <class Control, class Setter>
void SetIfChanged(Control* control, const QString& shown, const QString& value, Setter set)
{
	if (shown != value)
		(control->*set)(value);
}

} // namespace

void DDX_Text(bool save, QWidget* control, QString& value)
{
	if (auto* box = qobject_cast<ReadOnlyTextBox*>(control)) {
		if (save)
			value = box->Text();
		else
			SetIfChanged(box, box->Text(), value, &ReadOnlyTextBox::SetText);
	} else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
		if (save)
			value = edit->text();
		else
			SetIfChanged(edit, edit->text(), value, &QLineEdit::setText);
	} else if (auto* label = qobject_cast<QLabel*>(control)) {
		if (save)
			value = label->text();
		else
			SetIfChanged(label, label->text(), value, &QLabel::setText);
	}
}

void DDX_Check(bool save, QWidget* control, bool& value)
{
	auto* box = qobject_cast<QCheckBox*>(control);
	if (!box)
		return;
	if (save)
		value = box->isChecked();
	else
		box->setChecked(value);
}

void DDX_CBString(bool save, QWidget* control, QString& value)
{
	auto* combo = qobject_cast<QComboBox*>(control);
	if (!combo)
		return;
	if (save) {
		value = combo->currentText();
		return;
	}
	for (int i = 0; i < combo->count(); ++i) {
		if (combo->itemText(i).startsWith(value, Qt::CaseInsensitive)) {
			combo->setCurrentIndex(i);
			// Selecting the entry that is already current must still restore its text.
			SetIfChanged(combo, combo->currentText(), combo->itemText(i), &QComboBox::setEditText);
			return;
		}
	}
	SetIfChanged(combo, combo->currentText(), value, &QComboBox::setEditText);
}

void DDX_Control(QWidget* control, QComboBox*& member)
{
	if (!member)
		member = qobject_cast<QComboBox*>(control);
}

} // namespace vestrel
