#pragma once
// The real main dialog on Qt's offscreen platform, for the end-to-end live tests.

#include "app/OrbiskDlg.h"

#include <QApplication>
#include <QString>

#include <functional>

namespace live_gui {

/// The process's application object, made on first use and left to the end of the process (destroying it
/// after Qt's own statics are gone crashes at exit).
QApplication& GuiApp();

/// Serves events until `done` holds or `timeoutMs` passes; whether it held.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000);
/// The text of control `id`: the result box or a label.
QString TextOf(const vestrel::TemplateDialog& dialog, int id);
/// Clicks control `id` with the mouse.
void Click(const vestrel::TemplateDialog& dialog, int id);
/// Whether a check box is ticked.
bool Ticked(const vestrel::TemplateDialog& dialog, int id);

struct WithGuiApp
{
	WithGuiApp() { GuiApp(); }
};

/// The main dialog, shown; every modal dialog it opens is answered with Cancel.
class Dialog : private WithGuiApp, public vestrel::COrbiskDlg
{
public:
	Dialog();
};

} // namespace live_gui
