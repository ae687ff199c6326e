// vestrel-screenshot PICTURE OUTPUT: decodes a picture in the main dialog, in the language and at the
// scale the environment asks for (LANG, QT_SCALE_FACTOR), and saves the window as PNG. A documentation
// tool, built with the project and installed nowhere.

#include "AppIcon.h"
#include "OrbiskDlg.h"
#include "Translate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
	QApplication application(argc, argv);
	const QStringList arguments = QCoreApplication::arguments();
	if (arguments.size() != 3) {
		std::fprintf(stderr, "usage: vestrel-screenshot PICTURE OUTPUT.png\n");
		return 2;
	}
	QCoreApplication::setApplicationName(QStringLiteral("vestrel"));
	QApplication::setWindowIcon(vestrel::AppIcon());
	vestrel::InstallTranslations();

	vestrel::COrbiskDlg dialog;
	const QString picture = QFileInfo(arguments[1]).absoluteFilePath();
	dialog.m_chooseFile = [picture](QWidget*) { return picture; };
	// The first size and a clear box, whatever the user's settings remember.
	dialog.m_openSettings = {};
	dialog.show();
	QCoreApplication::processEvents();
	qobject_cast<QAbstractButton*>(dialog.GetDlgItem(vestrel::res::IDC_BUTTON_DECODE_IMAGE))->click();
	// The decode runs on a worker: its result comes as events.
	while (dialog.StillDecoding())
		QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
	QCoreApplication::processEvents();
	if (!dialog.grab().save(arguments[2], "PNG")) {
		std::fprintf(stderr, "vestrel-screenshot: cannot write %s\n", qPrintable(arguments[2]));
		return 1;
	}
	return 0;
}
