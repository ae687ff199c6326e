#pragma once
// The Qt side of the dialog and end-to-end live tests: one application object, real widgets on the offscreen platform.

#include "app/OrbiskDlg.h"

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QTranslator;

namespace app_test {

/// The process's QApplication, created on first use (offscreen unless QT_QPA_PLATFORM says otherwise).
QApplication& GuiApp();

/// Serves events until `done` holds or `timeoutMs` passes; returns whether it held.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

/// Serves the events that are already queued, posted ones included, then waits for the result of every still
/// decode under way in a main dialog (they run on a worker).
void ServeEvents();
/// Waits until no main dialog has a still decode under way; false when one still runs after the timeout.
bool WaitForStillDecodes();

/// A control of the dialog as the given widget type; fails the test when it is missing.
template <class Widget>
Widget* Control(const vestrel::TemplateDialog& dialog, int id)
{
	return qobject_cast<Widget*>(dialog.GetDlgItem(id));
}

/// The text a text control shows (result box, status line, contact line).
QString TextOf(const vestrel::TemplateDialog& dialog, int id);
/// Whether a check box is ticked.
bool Ticked(const vestrel::TemplateDialog& dialog, int id);
/// Clicks a button or check box with the mouse, then waits for a still decode it may have started.
void Click(const vestrel::TemplateDialog& dialog, int id);

/// Whether the area draws its picture whole: inside the area, filling its width or its height, the picture's
/// aspect kept to a pixel.
testing::AssertionResult ShownWhole(const vestrel::PictureArea& area);

/// Makes sure the application exists before any widget base class is constructed.
struct WithGuiApp
{
	WithGuiApp() { GuiApp(); }
};

/// The main dialog, shown (so OnInitDialog has run), with every modal dialog answered by `answer`
/// instead of a user. Counts the data exchanges and remembers the status each loading exchange showed.
class TestDialog : private WithGuiApp, public vestrel::COrbiskDlg
{
public:
	/// Remembers its settings in `settingsFile`, a new empty file when none is given, never the user's.
	explicit TestDialog(const QString& settingsFile = {});
	QString settingsFile;
	int exchanges = 0;
	int savingExchanges = 0;
	QStringList shownStatuses;
	/// What every modal dialog returns; by default it is closed with Rejected.
	std::function<int(QDialog&)> answer;

protected:
	void DoDataExchange(bool save) override;
};

/// The English catalog installed for as long as it lives.
class English
{
public:
	English();
	~English();
	English(const English&) = delete;
	English& operator=(const English&) = delete;
	bool loaded() const { return m_translator != nullptr; }

private:
	std::unique_ptr<QTranslator> m_translator;
};

} // namespace app_test
