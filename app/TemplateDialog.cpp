/*
 * Turns a dialog template into a working QDialog. The constructor sets flags, font and size, then
 * creates the controls and files them by number for GetDlgItem and IdOf. The first show runs
 * OnInitDialog, which loads the members into the controls, and OnOK saves them back before
 * accepting. Button clicks and keys end in the same virtual OnOK and OnCancel, so an override sees
 * both routes.
 */
#include "TemplateDialog.h"

#include "DialogFont.h"
#include "TemplateControls.h"
#include "Translate.h"

#include <QKeyEvent>

namespace vestrel {

TemplateDialog::TemplateDialog(const res::DialogTemplate& dialogTemplate, QWidget* parent) : QDialog(parent)
{
	using namespace res;
	const uint32_t style = dialogTemplate.style;
	Qt::WindowFlags flags = (style & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
	// Switches off Qt's default title bar hints, so that only those added below for the style bits
	// apply.
	flags |= Qt::CustomizeWindowHint;
	if (style & WS_CAPTION)
		flags |= Qt::WindowTitleHint;
	if (style & WS_SYSMENU)
		flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
	if (style & WS_MINIMIZEBOX)
		flags |= Qt::WindowMinimizeButtonHint;
	setWindowFlags(flags);
	setWindowTitle(Tr(dialogTemplate.caption));

	setFont(DialogFont(dialogTemplate.fontFace, dialogTemplate.pointSize));
	// Must follow setFont: the client size and every control rectangle are scaled by the units of
	// this font.
	m_units = BaseUnitsOf(font());
	const QRect client =
		MapDialogRect(m_units, dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
	if (style & WS_THICKFRAME)
		resize(client.size());
	else
		setFixedSize(client.size());

	for (const res::ControlTemplate& control : dialogTemplate.controls) {
		QWidget* widget = CreateControl(control, m_units, this);
		// Controls numbered IDC_STATIC cannot be told apart by number and stay out of the map; for
		// a repeated number emplace keeps the first widget.
		if (control.id != IDC_STATIC)
			m_controls.emplace(control.id, widget);
		if (!m_firstControl && (widget->focusPolicy() & Qt::TabFocus))
			m_firstControl = widget;
		if (control.style & BS_DEFPUSHBUTTON)
			m_defaultButton = qobject_cast<QPushButton*>(widget);
		// The dialog manager's own commands: the buttons numbered OK and Cancel end the dialog.
		if (auto* button = qobject_cast<QPushButton*>(widget); button && control.id == IDOK)
			connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
		else if (button && control.id == IDCANCEL)
			connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
	}
}

QWidget* TemplateDialog::GetDlgItem(int id) const
{
	const auto it = m_controls.find(id);
	return it == m_controls.end() ? nullptr : it->second;
}

int TemplateDialog::IdOf(const QWidget* control) const
{
	for (const auto& [id, widget] : m_controls)
		if (widget == control)
			return id;
	return res::IDC_STATIC;
}

QWidget* TemplateDialog::AddControl(const res::ControlTemplate& control)
{
	QWidget* widget = CreateControl(control, m_units, this);
	// Unlike in the constructor, the new widget is not connected to OnOK or OnCancel and never
	// becomes the first control or the default button.
	m_controls.emplace(control.id, widget);
	return widget;
}

bool TemplateDialog::UpdateData(bool saveAndValidate)
{
	DoDataExchange(saveAndValidate);
	return true;
}

void TemplateDialog::DoDataExchange(bool) {}

bool TemplateDialog::OnInitDialog()
{
	UpdateData(false);
	return true;
}

void TemplateDialog::OnOK()
{
	if (!UpdateData(true))
		return;
	accept();
}

void TemplateDialog::OnCancel()
{
	reject();
}

void TemplateDialog::showEvent(QShowEvent* event)
{
	if (!m_initialised) {
		// Set before the call, so that a show event raised inside OnInitDialog does not run it
		// again.
		m_initialised = true;
		// An override that places the focus itself returns false to keep it there.
		if (OnInitDialog() && m_firstControl)
			m_firstControl->setFocus(Qt::OtherFocusReason);
	}
	QDialog::showEvent(event);
}

void TemplateDialog::keyPressEvent(QKeyEvent* event)
{
	if (event->matches(QKeySequence::Cancel)) {
		OnCancel();
		return;
	}
	// Enter on the keypad carries KeypadModifier even when pressed alone, so it counts as plain
	// too.
	const bool plain = event->modifiers() == Qt::NoModifier ||
					   (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
	if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
		// A focused push button answers Return, then the template's default button; without
		// one Return is the OK command, even though no OK button exists.
		if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
			focused->click();
			return;
		}
		// A visible but disabled default button swallows Return; a hidden one lets it fall through
		// to OnOK.
		if (m_defaultButton && m_defaultButton->isVisible()) {
			if (m_defaultButton->isEnabled())
				m_defaultButton->click();
			return;
		}
		OnOK();
		return;
	}
	event->ignore();
}

} // namespace vestrel
