#include "DataExchange.h"

#include "ReadOnlyTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace vestrel {

void DDX_Text(bool save, QWidget* control, QString& value)
{
	if (auto* box = qobject_cast<ReadOnlyTextBox*>(control)) {
		if (save)
			value = box->Text();
		else
			box->SetText(value);
	} else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
		if (save)
			value = edit->text();
		else
			edit->setText(value);
	} else if (auto* label = qobject_cast<QLabel*>(control)) {
		if (save)
			value = label->text();
		else
			label->setText(value);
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
			combo->setEditText(combo->itemText(i));
			return;
		}
	}
	combo->setEditText(value);
}

void DDX_Control(QWidget* control, QComboBox*& member)
{
	if (!member)
		member = qobject_cast<QComboBox*>(control);
}

} // namespace vestrel
