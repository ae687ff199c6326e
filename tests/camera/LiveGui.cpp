/*
 * Drives the real dialog without a display: it creates the application, clicks controls by id,
 * reads their state back and serves events until a condition holds.
 */
#include "LiveGui.h"

#include "app/ReadOnlyTextBox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <cstdlib>

namespace live_gui {

QApplication& GuiApp()
{
	// QApplication keeps references to argc and argv, so they must live as long as it does.
	static int argc = 1;
	static char name[] = "vestrel-live-gui-test";
	static char* argv[] = {name, nullptr};
	// The 0 leaves a platform already set in the environment in force.
	setenv("QT_QPA_PLATFORM", "offscreen", 0);
	static QApplication* application = new QApplication(argc, argv);
	return *application;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
	return QTest::qWaitFor(done, timeoutMs);
}

QString TextOf(const vestrel::TemplateDialog& dialog, int id)
{
	QWidget* control = dialog.GetDlgItem(id);
	if (auto* box = qobject_cast<vestrel::ReadOnlyTextBox*>(control))
		return box->Text();
	if (auto* label = qobject_cast<QLabel*>(control))
		return label->text();
	return QStringLiteral("<no text control %1>").arg(id);
}

void Click(const vestrel::TemplateDialog& dialog, int id)
{
	QWidget* control = dialog.GetDlgItem(id);
	// Near the left edge, where a check box has its indicator.
	QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(5, control->height() / 2));
}

bool Ticked(const vestrel::TemplateDialog& dialog, int id)
{
	auto* box = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
	return box && box->isChecked();
}

Dialog::Dialog()
{
	// Set before the dialog is shown, so no modal dialog can block a test.
	m_runModal = [](QDialog& modal) {
		modal.show();
		modal.reject();
		return int(QDialog::Rejected);
	};
	show();
}

} // namespace live_gui
