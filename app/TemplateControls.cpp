#include "TemplateControls.h"

#include "AppIcon.h"
#include "PictureArea.h"
#include "ReadOnlyTextBox.h"
#include "Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace vestrel {

namespace {

using namespace res;

bool Has(const ControlTemplate& control, uint32_t style)
{
	return (control.style & style) != 0;
}

QString Caption(const ControlTemplate& control)
{
	return Tr(control.caption);
}

QWidget* CreatePushButton(const ControlTemplate& control, QWidget* parent)
{
	auto* button = new QPushButton(Caption(control), parent);
	// Not Qt's auto-default: that would make the first focused button the dialog's default for
	// good. The dialog clicks a focused button on Return itself.
	button->setAutoDefault(false);
	button->setDefault(Has(control, BS_DEFPUSHBUTTON));
	return button;
}

// Read-only edit boxes take the dialog's background, as Windows paints them.
void UseDialogBackground(QWidget* edit)
{
	QPalette palette = edit->palette();
	palette.setColor(QPalette::Base, palette.color(QPalette::Window));
	edit->setPalette(palette);
}

QWidget* CreateEdit(const ControlTemplate& control, QWidget* parent)
{
	QWidget* widget = nullptr;
	if (Has(control, ES_MULTILINE)) {
		auto* box = new ReadOnlyTextBox(parent);
		box->setFrameShape(Has(control, WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
		widget = box;
	} else {
		auto* edit = new QLineEdit(parent);
		edit->setReadOnly(Has(control, ES_READONLY));
		edit->setFrame(Has(control, WS_BORDER));
		widget = edit;
	}
	if (Has(control, ES_READONLY))
		UseDialogBackground(widget);
	return widget;
}

QWidget* CreateStatic(const ControlTemplate& control, QWidget* parent)
{
	auto* label = new QLabel(Caption(control), parent);
	label->setTextFormat(Qt::PlainText);
	label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
	label->setWordWrap(true);
	if (Has(control, WS_BORDER))
		label->setFrameStyle(QFrame::Box | QFrame::Plain);
	return label;
}

QWidget* CreateIcon(QWidget* parent)
{
	auto* label = new QLabel(parent);
	const int size = parent->style()->pixelMetric(QStyle::PM_LargeIconSize);
	label->setPixmap(AppIcon().pixmap(size, size));
	return label;
}

QWidget* CreateComboBox(QWidget* parent)
{
	auto* combo = new QComboBox(parent);
	combo->setEditable(true);
	// A drop-down box with an edit field: no completion, and Return never adds an entry.
	combo->setInsertPolicy(QComboBox::NoInsert);
	combo->setCompleter(nullptr);
	return combo;
}

QWidget* CreateWidget(const ControlTemplate& control, QWidget* parent)
{
	switch (control.kind) {
	case ControlKind::PushButton:
		return CreatePushButton(control, parent);
	case ControlKind::CheckBox:
		return new QCheckBox(Caption(control), parent);
	case ControlKind::Edit:
		return CreateEdit(control, parent);
	case ControlKind::Static:
		return CreateStatic(control, parent);
	case ControlKind::StaticIcon:
		return CreateIcon(parent);
	case ControlKind::StaticFrame:
		return new PictureArea(parent);
	case ControlKind::ComboBox:
		return CreateComboBox(parent);
	}
	return nullptr;
}

bool TakesFocus(ControlKind kind)
{
	return kind != ControlKind::Static && kind != ControlKind::StaticIcon && kind != ControlKind::StaticFrame;
}

} // namespace

QWidget* CreateControl(const ControlTemplate& control, const BaseUnits& units, QWidget* parent)
{
	QWidget* widget = CreateWidget(control, parent);
	QRect rect = MapDialogRect(units, control.x, control.y, control.cx, control.cy);
	if (control.kind == ControlKind::StaticIcon) {
		// An icon static takes the size of the icon, whatever the template says.
		rect.setSize(widget->sizeHint());
	} else if (control.kind == ControlKind::ComboBox) {
		// The template height is the open list's; the closed box is as high as its edit field.
		auto* combo = static_cast<QComboBox*>(widget);
		const int boxHeight = combo->sizeHint().height();
		const int itemHeight = std::max(1, combo->fontMetrics().height());
		combo->setMaxVisibleItems(std::max(1, (rect.height() - boxHeight) / itemHeight));
		rect.setHeight(boxHeight);
	}
	widget->setGeometry(rect);
	if (auto* area = qobject_cast<PictureArea*>(widget))
		area->NoteOuterHeight();
	if (!TakesFocus(control.kind))
		widget->setFocusPolicy(Qt::NoFocus);
	else
		widget->setFocusPolicy(Has(control, WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
	return widget;
}

} // namespace vestrel
