#pragma once
// The dialog base: widgets from a template, controls by number, data exchange, Return and Escape.

#include "DialogUnits.h"
#include "res/DialogTemplates.h"

#include <QDialog>
#include <QPushButton>

#include <map>

namespace vestrel {

/// A modal dialog built from a template with its controls at absolute positions, as the Windows
/// dialog manager lays them out. Subclasses exchange data in DoDataExchange and set up in OnInitDialog.
class TemplateDialog : public QDialog
{
	Q_OBJECT
public:
	explicit TemplateDialog(const res::DialogTemplate& dialogTemplate, QWidget* parent = nullptr);

	/// The control with this number; null when there is none (IDC_STATIC is never looked up).
	QWidget* GetDlgItem(int id) const;
	/// The number of a control of this dialog; IDC_STATIC for any other widget.
	int IdOf(const QWidget* control) const;
	/// Runs DoDataExchange: true copies the controls into the members, false the members into the controls.
	bool UpdateData(bool saveAndValidate = true);
	/// The dialog font's base units, which scaled the template.
	const BaseUnits& baseUnits() const { return m_units; }

protected:
	/// Adds a control after the template's, in the tab order after them.
	QWidget* AddControl(const res::ControlTemplate& control);
	/// Exchanges the members with the controls in one direction; nothing by default.
	virtual void DoDataExchange(bool saveAndValidate);
	/// Runs before the dialog first shows: a loading exchange. True gives the focus to the first
	/// control that takes it.
	virtual bool OnInitDialog();
	/// Return on a control that does not take it: a saving exchange, then the end with Accepted.
	virtual void OnOK();
	/// Escape: the end with Rejected.
	virtual void OnCancel();

	void showEvent(QShowEvent* event) override;
	void keyPressEvent(QKeyEvent* event) override;

private:
	BaseUnits m_units;
	std::map<int, QWidget*> m_controls;
	QWidget* m_firstControl = nullptr;
	/// The template's default push button, if it has one.
	QPushButton* m_defaultButton = nullptr;
	bool m_initialised = false;
};

} // namespace vestrel
